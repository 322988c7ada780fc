// Message boxes. Every box goes through one replaceable responder: the real
// one shows a modal box; the test one answers from a script and records what
// was asked.
#pragma once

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
    virtual Answer answer(const MessageBox& box) = 0;
};

class QtMessageResponder : public MessageResponder {
public:
    Answer answer(const MessageBox& box) override;
};

// Answers with the scripted answers in turn, then with each box's default.
class ScriptedResponder : public MessageResponder {
public:
    Answer answer(const MessageBox& box) override;
    void will_answer(Answer a) { script.push_back(a); }
    std::deque<Answer> script;
    std::vector<MessageBox> asked;
};

}  // namespace forms
