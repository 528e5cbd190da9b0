#pragma once
#include <QString>

#include <map>
#include <mutex>
#include <optional>

namespace zelvan {

// Where the remembered password of a user name is kept, outside the settings file.
// Failures are answers, not errors: nothing is read, nothing is kept.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    virtual std::optional<QString> read(const QString& user) = 0;
    virtual bool write(const QString& user, const QString& password) = 0;
    virtual void remove(const QString& user) = 0;
};

// The system keychain (Secret Service, KWallet, Windows credentials, macOS keychain) through
// QtKeychain. Each call waits for its job in a local event loop, so it needs a running
// QCoreApplication and the thread that owns it; without a keychain the calls simply fail.
class KeychainPasswordStore final : public PasswordStore {
public:
    explicit KeychainPasswordStore(QString service = QStringLiteral("zelvanet"));
    std::optional<QString> read(const QString& user) override;
    bool write(const QString& user, const QString& password) override;
    void remove(const QString& user) override;

private:
    QString service_;
};

// Kept in memory for the life of the object; `setAvailable(false)` makes it fail like a missing keychain.
class MemoryPasswordStore final : public PasswordStore {
public:
    std::optional<QString> read(const QString& user) override;
    bool write(const QString& user, const QString& password) override;
    void remove(const QString& user) override;

    void setAvailable(bool available);
    std::map<QString, QString> entries() const;

private:
    mutable std::mutex mutex_;
    std::map<QString, QString> entries_;
    bool available_ = true;
};

// The store in use: the keychain unless a test installed another.
PasswordStore& passwordStore();
// Installs a store for the process, or the keychain again with nullptr. Returns the previous one.
PasswordStore* setPasswordStore(PasswordStore* replacement) noexcept;

} // namespace zelvan
