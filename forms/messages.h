// Message boxes. Every box goes through one replaceable responder: the real
// one shows a modal box; the test one answers from a script and records what
// was asked.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace forms {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Exclamation, Question, Information, Critical };
enum class Answer { Ok, Yes, No };

struct MessageBox {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer default_answer = Answer::Ok;
    friend bool operator==(const MessageBox&, const MessageBox&) = default;
};

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    // Shows the box and counts it.
    Answer show(const MessageBox& box) {
        ++shown_;
        return answer(box);
    }
    // How many boxes have been shown so far.
    std::size_t shown() const { return shown_; }

protected:
    virtual Answer answer(const MessageBox& box) = 0;

private:
    std::size_t shown_ = 0;
};

class QtMessageResponder : public MessageResponder {
protected:
    Answer answer(const MessageBox& box) override;
};

// Answers with the scripted answers in turn, then with each box's default.
class ScriptedResponder : public MessageResponder {
public:
    void will_answer(Answer a) { script.push_back(a); }
    std::deque<Answer> script;
    std::vector<MessageBox> asked;

protected:
    Answer answer(const MessageBox& box) override;
};

}  // namespace forms
