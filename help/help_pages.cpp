/*
 * Builds the help windows and the About box on the forms layer and registers each under its window
 * name. help_text_page gives the five text pages their shared wiring: OK closes, Print sends
 * Text1's text to print_help_text, and the constructor styles the text box before Form_Load
 * centres the page and sets the focus through the overridable focus_first. The scoring and
 * no-solution pages fill their labels from the fixed texts below when they load, and the
 * no-solution page plays a cue and may open a game window chosen by the game code. The About box
 * closes on a left click, watching its client area's mouse events itself.
 */
#include "help/help_pages.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include "help/help_printing.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

// The texts the scoring page and the no-solution page put in their labels.
// Each paragraph of the scoring texts begins with seven blanks.
const char* const SCORING_TEXT =
    "       Each problem is worth up to 100 points plus a time bonus. Each wrong answer and "
    "each hint sets the time bonus to zero and halves the problem's points. So after a wrong "
    "answer or the first hint in a four-number problem, it can bring at most 50 points. At "
    "level one of the three-number game a hint does not halve the points.";

// A lone \r separates the two paragraphs, and the second again opens with seven blanks.
const char* const BONUSES_TEXT =
    "       The TIME BONUS counts down while you think, until it reaches zero. It is gone as "
    "soon as you enter a wrong answer or take a hint.\r"
    "       Play a whole time-trial puzzle game without taking a single hint, and you earn a "
    "further bonus of 20 percent of your score!";

const char* const RANKS_TEXT =
    "       Every game's score is remembered, and every score earns a rank. For example, a "
    "score of 1230 in a ten-problem game at level 3 of the four-number game earns the rank "
    "'Zenithar.' The average of your scores at each level of each game earns a rank too. "
    "When you have played more than 10 games, only the last 10 count for the average.";

// Paragraphs here are separated by two \r characters and have no leading blanks.
const char* const NO_SOLUTION_TEXT =
    "Welcome to the 'No Solution' levels! They are levels three and four of the three-number "
    "and four-number games. These levels are harder, because some of their problems have no "
    "solution at all.\r\r"
    "Why play them? In real life, many problems have no solution. It is important to know "
    "when a problem has none, and seeing that can be harder than solving a problem.\r\r"
    "Many problems that seem to have no solution really do have one. These levels train you "
    "to tell when a problem truly has no solution.\r\r"
    "Here is a strategy: a game never has more than two problems without a solution. So once "
    "you have found two, every other problem in that game can be solved.\r\r"
    "Good luck!";

// The multi-line editor inside a text box.
QPlainTextEdit* editor_of(forms::TextBox& box) { return qobject_cast<QPlainTextEdit*>(box.editor()); }

}  // namespace

// ------------------------------------------------------------ text pages

help_text_page::help_text_page(forms::Context& ctx, const std::string& name, const std::string& ok_button,
                               std::string print_title)
    : Form(ctx, name), ok_button_(ok_button), print_title_(std::move(print_title)) {
    // The OK button's name differs from page to page, so the handler is bound by that name;
    // grand_overview_form binds its play_button again after this runs.
    button(ok_button_).on_click = [this] { ok_command_Click(); };
    button("print_command").on_click = [this] { print_command_Click(); };

    // A page with a Text2 shows its text on a framed white panel: Text1 has no
    // frame of its own and Text2, behind it, is never reached by the keyboard.
    QPlainTextEdit* text = editor_of(text_box("Text1"));
    // find_control gives null when the page has no Text2, so only pages with the panel lose
    // Text1's frame.
    if (forms::Control* panel = find_control("Text2")) {
        text->setFrameShape(QFrame::NoFrame);
        QWidget* back = static_cast<forms::TextBox*>(panel)->editor();
        // Both the panel and its inner editor refuse focus, so Tab never stops on the text behind.
        panel->setFocusPolicy(Qt::NoFocus);
        back->setFocusPolicy(Qt::NoFocus);
    }
    // A disabled text keeps its white panel and shows its letters greyed.
    QPalette pal = text->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    text->setPalette(pal);
}

void help_text_page::Form_Load() {
    // The focus is set last, through the virtual focus_first, so overview_form can start on its
    // text instead of on OK.
    centre_on_screen();
    button(ok_button_).set_pointer(forms::Pointer::Hand);
    button("print_command").set_pointer(forms::Pointer::Hand);
    focus_first();
}

void help_text_page::focus_first() {
    QWidget* ok = button(ok_button_).push_button();
    QWidget* print = button("print_command").push_button();
    // The tab chain runs OK, then Print, then the text.
    QWidget::setTabOrder(ok, print);
    QWidget::setTabOrder(print, text_box("Text1").editor());
    button(ok_button_).set_focus();
}

void help_text_page::ok_command_Click() { unload(); }

void help_text_page::print_command_Click() {
    // The text box hands its text back with plain line ends; the help texts
    // are written with CR LF, and the breaks for printing count them.
    print_help_text(context().printer(), print_title_, with_crlf_line_ends(text_box("Text1").text()));
}

overview_form::overview_form(forms::Context& ctx)
    : help_text_page(ctx, "overview_form", "ok_command", "Puzzle Game Overview") {}

void overview_form::focus_first() {
    QWidget* text = text_box("Text1").editor();
    // This page's chain runs text, OK, Print instead, and the text holds the focus when the page
    // opens.
    QWidget::setTabOrder(text, button("ok_command").push_button());
    QWidget::setTabOrder(button("ok_command").push_button(), button("print_command").push_button());
    text_box("Text1").set_focus();
}

grand_overview_form::grand_overview_form(forms::Context& ctx)
    : help_text_page(ctx, "grand_overview_form", "play_button", "Grand Overview") {
    // This replaces the handler the base constructor bound to play_button, so the cue sounds
    // before the page closes.
    button("play_button").on_click = [this] { play_button_Click(); };
}

void grand_overview_form::play_button_Click() {
    sound_cue(context(), play_musica);
    unload();
}

why_play_form::why_play_form(forms::Context& ctx) : help_text_page(ctx, "why_play_form", "ok_command", "Why Play?") {}

suggestions_form::suggestions_form(forms::Context& ctx)
    : help_text_page(ctx, "suggestions_form", "ok_command", "Puzzle Game Tips") {}

combat_instructions_form::combat_instructions_form(forms::Context& ctx)
    : help_text_page(ctx, "combat_instructions_form", "ok_command", "Combat Game Instructions") {}

// ------------------------------------------------------------ scoring page

scoring_form::scoring_form(forms::Context& ctx) : Form(ctx, "scoring_form") {
    button("ok_command").on_click = [this] { ok_command_Click(); };
}

void scoring_form::Form_Load() {
    centre_on_screen();
    button("ok_command").set_pointer(forms::Pointer::Hand);
    // The captions are set on each load, from the fixed texts above.
    label("Label1").set_caption(SCORING_TEXT);
    label("Label2").set_caption(BONUSES_TEXT);
    label("Label3").set_caption(RANKS_TEXT);
    button("ok_command").set_focus();
}

void scoring_form::ok_command_Click() { unload(); }

// ------------------------------------------------------------ no-solution page

no_solution_form::no_solution_form(forms::Context& ctx) : MainForm(ctx, "no_solution_form") {
    button("play_button").on_click = [this] { play_button_Click(); };
}

void no_solution_form::Form_Load() {
    moving_on = false;
    label("Label1").set_caption(NO_SOLUTION_TEXT);
    centre_on_screen();
    button("play_button").set_pointer(forms::Pointer::Hand);
    button("play_button").set_focus();
}

void no_solution_form::play_button_Click() {
    forms::Context& ctx = context();
    sound_cue(ctx, play_musica);
    // Game codes come in blocks of four: 1 to 4 name threeDM, 5 to 8 threeD4, 9 to 12 threeDS;
    // code 6, for example, opens threeD4, and any other code leaves game null.
    const int code = ctx.state.game_code;
    const char* game = nullptr;
    if (code >= 1 && code <= 4) game = "threeDM";
    else if (code >= 5 && code <= 8) game = "threeD4";
    else if (code >= 9 && code <= 12) game = "threeDS";
    // Before any level entry, and whenever the game code names no puzzle
    // level (a warm-up tutorial opened from Help sets a warm-up code while the
    // game window stays open), Play only closes the page: it would otherwise
    // have no way out but quitting.
    move_on();
    // The page is closed before the game window opens; with no level chosen yet or no game named,
    // Play only closes it.
    if (!ctx.state.no_level_chosen_yet && game) ctx.open(game);
}

// ------------------------------------------------------------ About box

about_form::about_form(forms::Context& ctx) : Form(ctx, "about_form") {
    label("Label1").on_click = [this] { Label1_Click(); };
    // Clicks on the client area reach Form_Click through eventFilter below, which this installs on
    // the client.
    client()->installEventFilter(this);
}

void about_form::Form_Load() { centre_on_screen_raised(); }

void about_form::Form_Click() { unload(); }

void about_form::Label1_Click() { unload(); }

bool about_form::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Only a left press arms the click; any other button's press clears it.
            pressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A click needs an armed press and a left release inside the client's rectangle, so
            // pressing here and releasing outside closes nothing.
            bool click = pressed_ && mouse->button() == Qt::LeftButton &&
                         client()->rect().contains(mouse->position().toPoint());
            // Cleared on every release, so a release with no press before it never counts.
            pressed_ = false;
            if (click) Form_Click();
        }
    }
    // No event is taken here; each one goes on to the base filter, which gives the result.
    return Form::eventFilter(watched, event);
}

// ------------------------------------------------------------ registration

void register_help_windows(forms::Context& ctx) {
    // Each name registered here is the one the class hands to its Form constructor.
    ctx.register_window<overview_form>("overview_form");
    ctx.register_window<grand_overview_form>("grand_overview_form");
    ctx.register_window<why_play_form>("why_play_form");
    ctx.register_window<suggestions_form>("suggestions_form");
    ctx.register_window<combat_instructions_form>("combat_instructions_form");
    ctx.register_window<scoring_form>("scoring_form");
    ctx.register_window<no_solution_form>("no_solution_form");
    ctx.register_window<about_form>("about_form");
}

}  // namespace quorbit
