#pragma once
#include "workstation/MessageDialog.h"

#include <QString>

#include <deque>
#include <mutex>
#include <vector>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace zelvan::testing {

// Answers every message instead of the user and records it. Answers queued with answer() are used
// in order; without one, a message is answered with its default button (OK, else Yes).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void answer(int result);
    std::vector<ShownMessage> messages() const;
    std::vector<QString> texts() const;
    void clear();

private:
    int respond(const ShownMessage& message);

    mutable std::mutex mutex_;
    std::vector<ShownMessage> messages_;
    std::deque<int> answers_;
};

} // namespace zelvan::testing
