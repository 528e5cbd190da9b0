#include "ui/widgets/BackgroundTask.h"

#include "workstation/UiHandover.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <future>
#include <memory>

namespace zelvan {

namespace {

QThreadPool& pool()
{
    // Our own pool: remote loads wait on the network, so they must not starve Qt's global pool.
    static QThreadPool* p = [] {
        auto* created = new QThreadPool(QCoreApplication::instance());
        created->setMaxThreadCount(16);
        return created;
    }();
    return *p;
}

} // namespace

void startBackgroundTask(QObject* context, std::function<bool()> worker, std::function<void(bool failed)> finish)
{
    QPointer<QObject> guard(context);
    pool().start([guard, worker = std::move(worker), finish = std::move(finish)]() mutable {
        bool failed = true;
        try {
            failed = worker();
        } catch (...) {
            // Nothing may escape a pool thread; any exception is a failed load.
            failed = true;
        }
        // Posted to the application, which outlives every task: the context may go away at any moment
        // on the user-interface thread, so only that thread asks whether it still exists.
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr)
            return;
        handOver();
        QMetaObject::invokeMethod(
            app,
            [guard, failed, finish = std::move(finish)] {
                takeOver();
                if (!guard.isNull())
                    finish(failed);
            },
            Qt::QueuedConnection);
    });
}

void onUiThread(const std::function<void()>& f)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    // The worker waits on a future, not in a blocking queued call, so that the hand-over is ordered by
    // synchronisation ThreadSanitizer sees (Qt's own wait is invisible to it). When `f` throws there (the
    // safety net reports it) or the call never runs, the promise is dropped unkept and the wait ends too.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    handOver();
    QMetaObject::invokeMethod(
        app,
        [&f, done = std::move(done)] {
            takeOver();
            f();
            done->set_value();
        },
        Qt::QueuedConnection);
    finished.wait();
}

bool BackgroundLoad::start(QObject* context, std::function<bool()> worker, std::function<void(bool failed)> finish)
{
    if (running_)
        return false;
    running_ = true;
    startBackgroundTask(context, std::move(worker), [this, finish = std::move(finish)](bool failed) {
        running_ = false;
        finish(failed);
    });
    return true;
}

void waitForBackgroundTasks()
{
    pool().waitForDone();
    QCoreApplication::sendPostedEvents();
}

} // namespace zelvan
