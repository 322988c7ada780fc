// The help pages, the no-solution page and the About box.
//
// The five text pages show a title and a fixed text with OK and Print; the
// scoring page explains points, bonuses and ranks; the no-solution page
// explains the levels with unsolvable problems and leads into the game; the
// About box shows the title over the splash picture. Opened from a menu or a
// button, a page opens above the current window, which stays usable.
#pragma once

#include <string>

#include "forms/context.h"
#include "forms/form.h"
#include "shell/quitting.h"

namespace quorbit {

// A page with a title, a fixed text in Text1, OK and Print.
class help_text_page : public forms::Form {
public:
    // ok_button: the name of the page's OK button; print_title: the line that
    // heads the printed page.
    help_text_page(forms::Context& ctx, const std::string& name, const std::string& ok_button,
                   std::string print_title);
    void Form_Load() override;
    // OK: closes the page.
    void ok_command_Click();
    void print_command_Click();
    const std::string& print_title() const { return print_title_; }

protected:
    // The control that has the focus when the page opens: OK, unless a page
    // says otherwise.
    virtual void focus_first();
    std::string ok_button_;

private:
    std::string print_title_;
};

class overview_form : public help_text_page {
public:
    explicit overview_form(forms::Context& ctx);

protected:
    void focus_first() override;
};

class grand_overview_form : public help_text_page {
public:
    explicit grand_overview_form(forms::Context& ctx);
    // OK: the click sound, then the page closes.
    void play_button_Click();
};

class why_play_form : public help_text_page {
public:
    explicit why_play_form(forms::Context& ctx);
};

class suggestions_form : public help_text_page {
public:
    explicit suggestions_form(forms::Context& ctx);
};

class combat_instructions_form : public help_text_page {
public:
    explicit combat_instructions_form(forms::Context& ctx);
};

class scoring_form : public forms::Form {
public:
    explicit scoring_form(forms::Context& ctx);
    void Form_Load() override;
    void ok_command_Click();
};

// Follows the close rule of the main windows: closed by the program it goes
// quietly, closed by the player it asks the quit question.
class no_solution_form : public MainForm {
public:
    explicit no_solution_form(forms::Context& ctx);
    void Form_Load() override;
    void play_button_Click();
};

class about_form : public forms::Form {
public:
    explicit about_form(forms::Context& ctx);
    void Form_Load() override;
    void Form_Click();
    void Label1_Click();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool pressed_ = false;
};

// Registers the help pages' windows by name.
void register_help_windows(forms::Context& ctx);

}  // namespace quorbit
