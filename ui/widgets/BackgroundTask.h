#pragma once
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace zelvan {

// The background-task pattern: `worker` runs on a pool thread and answers true when the load failed
// (an escaping exception counts as a failure); `finish` then runs on the user-interface thread with
// that answer. When `context` is gone by then, `finish` is skipped.
void startBackgroundTask(QObject* context, std::function<bool()> worker, std::function<void(bool failed)> finish);

// Runs `f` on the user-interface thread and waits for it (at once when already there). For the
// workers' hand-overs of visible changes.
void onUiThread(const std::function<void()>& f);

// One screen's load: a second start while the first still runs is ignored, so that two workers never
// fill the same table.
class BackgroundLoad {
public:
    bool running() const noexcept { return running_; }
    // Starts the task unless one is running; answers whether it started.
    bool start(QObject* context, std::function<bool()> worker, std::function<void(bool failed)> finish);

private:
    bool running_ = false;
};

// Waits until every background task has ended (tests, shutdown of tests).
void waitForBackgroundTasks();

} // namespace zelvan
