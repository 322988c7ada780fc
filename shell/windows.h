// The windows of start-up, sign-in, welcome and farewell.
#pragma once

#include "forms/context.h"
#include "forms/form.h"
#include "shell/quitting.h"

namespace quorbit {

// Splash window: on load it sets the start-up values and checks the font. After the splash is
// painted it creates the player file and reads the names, then it starts Timer1. On the third tick
// it unloads and opens name_form.
class startup_form : public forms::Form {
public:
    explicit startup_form(forms::Context& ctx);
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Timer1_Timer();

    // Counts Timer1 ticks, which start only after the names are read.
    int splash_tick = 0;

private:
    bool large_font_check();
    // Set just before the splash unloads itself, so Form_Unload can tell leading on from a close,
    // which ends the program.
    bool leaving_ = false;
};

// Its button and any close both end the program.
class Good_bye_form : public forms::Form {
public:
    explicit Good_bye_form(forms::Context& ctx);
    void Form_Load() override;
    void CONTINUE_COMMAND_Click();
    void Form_Unload(bool& cancel) override;
};

class name_form : public MainForm {
public:
    explicit name_form(forms::Context& ctx);
    void Form_Load() override;
    void player_name_textbox_Change();
    void ok_button_Click();
    void player_name_textbox_KeyPress(int& key_ascii);
    void player_name_list_DblClick();
    void exit_command_Click();

private:
    void sign_in_new_player();
    void refuse(const std::string& text, const std::string& title);
};

class welcome_form : public MainForm {
public:
    explicit welcome_form(forms::Context& ctx);
    void Form_Load() override;
    void basic_button_Click();
    void intermediate_button_Click();
    void advanced_button_Click();
    void main_game_command_Click();
    void grand_overview_button_Click();
    void exit_command_Click();

private:
    // code becomes game_code. seen_tutorial is the GameState flag for that level's instructions,
    // and it is set when those instructions are opened.
    void open_warmup(int code, bool& seen_tutorial);
};

}  // namespace quorbit
