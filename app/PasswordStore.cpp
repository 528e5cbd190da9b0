#include "app/PasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace zelvan {

namespace {

// A keychain that shows an unlock prompt waits for the user; a bus that never answers should not
// hold the login for ever.
constexpr int JobTimeoutMs = 60'000;

// Starts `job` and waits for it. Answers whether it finished without error; `done` then runs with the
// finished job. The job deletes itself after finishing (QtKeychain's auto-delete), so a job that is
// abandoned after the time-out cannot outlive anything it refers to: its signal goes to `loop`, which
// is gone by then.
template <class Job, class Done>
bool runJob(Job* job, Done&& done)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        delete job;
        return false;
    }
    QEventLoop loop;
    bool finished = false;
    bool ok = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
        finished = true;
        ok = job->error() == QKeychain::NoError;
        if (ok)
            done(*job);
        loop.quit();
    });
    QTimer::singleShot(JobTimeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A backend that fails at once reports before exec() could see a quit().
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ok;
}

std::atomic<PasswordStore*> installed{nullptr};

} // namespace

KeychainPasswordStore::KeychainPasswordStore(QString service) : service_(std::move(service)) {}

std::optional<QString> KeychainPasswordStore::read(const QString& user)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(user);
    std::optional<QString> password;
    runJob(job, [&](QKeychain::ReadPasswordJob& j) { password = j.textData(); });
    return password;
}

bool KeychainPasswordStore::write(const QString& user, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(user);
    job->setTextData(password);
    return runJob(job, [](QKeychain::WritePasswordJob&) {});
}

void KeychainPasswordStore::remove(const QString& user)
{
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(user);
    runJob(job, [](QKeychain::DeletePasswordJob&) {});
}

std::optional<QString> MemoryPasswordStore::read(const QString& user)
{
    std::lock_guard lock(mutex_);
    if (!available_)
        return std::nullopt;
    const auto it = entries_.find(user);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryPasswordStore::write(const QString& user, const QString& password)
{
    std::lock_guard lock(mutex_);
    if (!available_)
        return false;
    entries_[user] = password;
    return true;
}

void MemoryPasswordStore::remove(const QString& user)
{
    std::lock_guard lock(mutex_);
    if (available_)
        entries_.erase(user);
}

void MemoryPasswordStore::setAvailable(bool available)
{
    std::lock_guard lock(mutex_);
    available_ = available;
}

std::map<QString, QString> MemoryPasswordStore::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

PasswordStore& passwordStore()
{
    static KeychainPasswordStore keychain;
    PasswordStore* store = installed.load();
    return store ? *store : keychain;
}

PasswordStore* setPasswordStore(PasswordStore* replacement) noexcept
{
    return installed.exchange(replacement);
}

} // namespace zelvan
