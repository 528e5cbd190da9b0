/*
 * Installs the responder that answers shown messages for as long as the recorder lives, and
 * removes it on destruction. Each message is appended under the mutex and answered from the queue
 * filled by answer(), first in first out. When the queue is empty, it is answered from its
 * buttons. clear() drops the recorded messages and any unused answers.
 */
#include "tests/client/MessageRecorder.h"

namespace zelvan::testing {

MessageRecorder::MessageRecorder()
{
    // The lambda captures this, so every message shown between construction and destruction lands
    // in this recorder.
    setMessageResponder([this](const ShownMessage& m) { return respond(m); });
}

MessageRecorder::~MessageRecorder()
{
    setMessageResponder(nullptr);
}

void MessageRecorder::answer(int result)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(result);
}

std::vector<ShownMessage> MessageRecorder::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<QString> MessageRecorder::texts() const
{
    std::lock_guard lock(mutex_);
    std::vector<QString> out;
    for (const ShownMessage& m : messages_)
        out.push_back(m.text);
    return out;
}

void MessageRecorder::clear()
{
    std::lock_guard lock(mutex_);
    messages_.clear();
    answers_.clear();
}

int MessageRecorder::respond(const ShownMessage& message)
{
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    if (!answers_.empty()) {
        const int result = answers_.front();
        answers_.pop_front();
        return result;
    }
    // buttons is a bit set indexed by the button constants: with the mbOK bit set the answer is
    // mrOk, otherwise mrYes, so a Yes/No question with nothing queued is answered mrYes.
    return (message.buttons & (1u << mbOK)) != 0 ? mrOk : mrYes;
}

} // namespace zelvan::testing
