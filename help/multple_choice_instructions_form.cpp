// The warm-up tutorial: the sample 5 ? 3 built piece by piece with five
// choices, then the player's trial: clicks on the choices, "Show me the
// answer." and OK, until Play!!! appears.
#include <QCursor>
#include <QWidget>

#include "help/tutorials.h"
#include "shell/sound_cues.h"

namespace quorbit {

namespace {

using forms::Pointer;

// These buttons get a hand pointer in Form_Load; the rest of the form keeps the forbidden cursor.
const char* const BUTTONS[] = {"skip_ommand", "ok_button", "answer_button", "second_ok_button", "play_button"};
// The order here sets the reveal. run_sample shows SIGNS[tick - 32] at ticks 32 to 35, so plus,
// minus, multiplication and division appear in that order.
const char* const SIGNS[] = {"plus_sign_image", "minus_sign_image", "multiplication_sign_image",
                             "division_sign_image"};

// The solutions by their order of reveal: 5 - 3 = 2, 5 + 3 = 8, 5 x 3 = 15.
struct SolutionLook {
    // The name of the sign image that show_solution moves to the solution spot.
    const char* sign;
    const char* value;
    const char* sentence_end;  // after "First, ", "Next, " or "Finally, "
    int choice;                // the choice square of the Advanced demonstration
};
// Indexed by Solution, so the rows must stay in the order DIFFERENCE, SUM, PRODUCT. Choices 2, 4
// and 5 are puzzle_square indexes, and Intermediate uses only the PRODUCT choice.
const SolutionLook SOLUTIONS[3] = {
    {"minus_sign_image", "2", "using subtraction, you get 5 - 3 = 2.", 2},
    {"plus_sign_image", "8", "using addition, you get 5 + 3 = 8.", 4},
    {"multiplication_sign_image", "15", "using multiplication, you get 5 x 3 = 15.", 5},
};

// Where a shown solution's sign stands: the middle of the block of four signs.
constexpr int SOLUTION_SIGN_LEFT = 254;
// show_solution moves the chosen sign here with place, so after a reveal that sign no longer
// stands in the row of four.
constexpr int SOLUTION_SIGN_TOP = 165;

}  // namespace

multple_choice_instructions_form::multple_choice_instructions_form(forms::Context& ctx)
    : MainForm(ctx, "multple_choice_instructions_form") {
    client()->setCursor(Qt::ForbiddenCursor);
    timer("Timer1").on_timer = [this] { Timer1_Timer(); };
    button("ok_button").on_click = [this] { ok_button_Click(); };
    button("answer_button").on_click = [this] { answer_button_Click(); };
    button("second_ok_button").on_click = [this] { second_ok_button_Click(); };
    button("play_button").on_click = [this] { play_button_Click(); };
    button("skip_ommand").on_click = [this] { skip_ommand_Click(); };
    // All seven squares get a handler, the two green numbers 0 and 1 included; puzzle_square_Click
    // sends those two to the sign handler.
    for (int i = 0; i <= 6; ++i) label("puzzle_square", i).on_click = [this, i] { puzzle_square_Click(i); };
    for (const char* sign : SIGNS) image(sign).on_click = [this] { sign_image_Click(); };
}

void multple_choice_instructions_form::Form_Load() {
    GameState& s = context().state;
    // A Help menu names the warm-up to show without changing the game of the
    // window below; otherwise the way into the warm-up has set the game code.
    demonstrated_code = s.warmup_tutorial_code.value_or(s.game_code);
    // Cleared at once, so Timer1_Timer only sees a code that a Help menu sets while this window is
    // open.
    s.warmup_tutorial_code.reset();

    moving_on = false;
    centre_on_screen();
    intro_tick = 0;
    sample_shown = false;

    for (const char* name : BUTTONS) button(name).set_pointer(Pointer::Hand);
    // Only the five choices, squares 2 to 6, get the hand pointer.
    for (int i = 2; i <= 6; ++i) {
        forms::Label& choice = label("puzzle_square", i);
        choice.set_pointer(Pointer::Hand);
        choice.zorder(0);
    }

    sound_cue(context(), play_laserppt);
    label("instructions_label").set_visible(true);
    // Advanced retitles the tutorial and turns choices 2 and 4 into 2 and 8, so three of the five
    // choices are right. Other codes keep the captions the form already has.
    if (demonstrated_code == ADVANCED) {
        label("instructions_label").set_caption("Advanced Multiple Choice Warm-up Game Instructions");
        label("instructions_for_player")
            .set_caption("In this game, you use addition, subtraction, multiplication, or division to solve "
                         "problems.  There will be more than one solution and you must click on ALL sollutions to "
                         "answer the problem correctly.  For a sample problem, click continue.");
        label("puzzle_square", 2).set_caption("2");
        label("puzzle_square", 4).set_caption("8");
    }
}

// ------------------------------------------------------------------ the script

void multple_choice_instructions_form::Timer1_Timer() {
    forms::Context& ctx = context();
    if (ctx.state.warmup_tutorial_code) {
        // A Help menu asked for a warm-up tutorial while this one is open: for
        // the other warm-up, start again as that one.
        if (*ctx.state.warmup_tutorial_code == demonstrated_code) {
            ctx.state.warmup_tutorial_code.reset();
        } else {
            // The name is copied before move_on. warmup_tutorial_code is left set, so the new
            // window's Form_Load takes it as its demonstrated code.
            std::string name = this->name();
            move_on();
            ctx.open(name);
            // Returns at once, so this window, already left, runs none of its script.
            return;
        }
    }

    // The intro runs as in the puzzle tutorial: the text at tick 10, OK at tick 40, then the
    // counter rests at 41.
    switch (next_tick(intro_tick, INTRO_LAST_TICK)) {
        case 10:
            sound_cue(ctx, play_laserppt);
            label("instructions_for_player").set_visible(true);
            break;
        case 40:
            sound_cue(ctx, play_laserppt);
            button("ok_button").set_visible(true);
            break;
        default: break;
    }
    if (sample_shown) run_sample();
}

void multple_choice_instructions_form::run_sample() {
    forms::Context& ctx = context();
    // Only Intermediate and Advanced get the prompt and the answer button; for any other code the
    // sample stops after the choices.
    bool demonstration = demonstrated_code == INTERMEDIATE || demonstrated_code == ADVANCED;
    int tick = next_tick(sample_tick, SAMPLE_LAST_TICK);
    switch (tick) {
        case 15:
            sound_cue(ctx, play_laserppt);
            label("sample_problem_label").set_visible(true);
            break;
        case 30:
        case 37:
            sound_cue(ctx, play_pop);
            // The two green numbers come at ticks 30 and 37 with the four signs between them, so
            // the sample builds as 5, the signs, then 3.
            label("puzzle_square", tick == 30 ? 0 : 1).set_visible(true);
            image("puzzle_square_background", tick == 30 ? 0 : 1).set_visible(true);
            break;
        case 32:
        case 33:
        case 34:
        case 35:
            sound_cue(ctx, play_type);
            image(SIGNS[tick - 32]).set_visible(true);
            break;
        case 39:
            sound_cue(ctx, play_type);
            image("equal_sign_image").set_visible(true);
            break;
        case 41:
            sound_cue(ctx, play_pop);
            label("answer_square").set_visible(true);
            image("answer_square_background").set_visible(true);
            break;
        case 56:
            sound_cue(ctx, play_laserppt);
            label("possible_solutions_label").set_visible(true);
            break;
        case 61:
        case 62:
        case 63:
        case 64:
        case 65:
            sound_cue(ctx, play_pop);
            // Ticks 61 to 65 show choices 2 to 6, one per tick; for example, tick 61 minus 59
            // gives square 2.
            label("puzzle_square", tick - 59).set_visible(true);
            image("puzzle_square_background", tick - 59).set_visible(true);
            break;
        case 75:
            // Not once the sample is solved: a quick right click comes before it.
            if (!demonstration || image("correct_image").visible()) break;
            sound_cue(ctx, play_laserppt);
            // Intermediate has one right choice and Advanced has three, hence "the solution" or "a
            // solution".
            label("solution_label")
                .set_caption(demonstrated_code == INTERMEDIATE ? "Do you see the solution?  If you do, click on it."
                                                               : "Do you see a solution?  If you do, click on it.");
            label("solution_label").set_visible(true);
            break;
        case 155:
            // Tick 155 is SAMPLE_LAST_TICK, so the answer button comes once. A right Advanced
            // click sets the counter back to 76, which skips case 75 and brings this case round
            // again.
            if (!demonstration || image("correct_image").visible()) break;
            sound_cue(ctx, play_laserppt);
            label("solution_label").set_caption("Solution");
            button("answer_button").set_visible(true);
            break;
        default: break;
    }
}

// ------------------------------------------------------------------ solutions

bool multple_choice_instructions_form::found(Solution s) const { return shape("yellow_cover", s).visible(); }

// A solution counts as found while its yellow_cover shape is visible. The covers are the only
// record of which solutions have been found.
bool multple_choice_instructions_form::all_found() const {
    return found(DIFFERENCE) && found(SUM) && found(PRODUCT);
}

void multple_choice_instructions_form::show_solution(Solution s) {
    const SolutionLook& look = SOLUTIONS[s];
    // Example: SUM places the plus sign at (254, 165) and sets the answer square to 8, with the
    // other three signs hidden.
    for (const char* sign : SIGNS) image(sign).set_visible(false);
    forms::Image& sign = image(look.sign);
    sign.place(SOLUTION_SIGN_LEFT, SOLUTION_SIGN_TOP);
    sign.set_visible(true);
    label("answer_square").set_caption(look.value);
}

std::string multple_choice_instructions_form::sentence(Solution s, bool first) const {
    // Counts only the solutions other than s, so s's own cover does not matter. If both others are
    // found the opening is Finally; otherwise first picks First or Next. Example: with DIFFERENCE
    // and SUM found, PRODUCT gives "Finally, using multiplication, you get 5 x 3 = 15."
    int others_found = 0;
    for (Solution other : {DIFFERENCE, SUM, PRODUCT}) {
        if (other != s && found(other)) ++others_found;
    }
    const char* opening = others_found == 2 ? "Finally, " : first ? "First, " : "Next, ";
    return std::string(opening) + SOLUTIONS[s].sentence_end;
}

// Shows a solution with its sentence and its marker (Advanced).
void multple_choice_instructions_form::reveal(Solution s, bool first) {
    sound_cue(context(), play_laserppt);
    show_solution(s);
    forms::Label& words = label("solution_label");
    words.set_caption(sentence(s, first));
    words.set_visible(true);
    shape("yellow_cover", s).set_visible(true);
}

// ------------------------------------------------------------------ clicks

void multple_choice_instructions_form::ok_button_Click() {
    sound_cue(context(), play_musica);
    sample_shown = true;
    button("ok_button").set_visible(false);
    sample_tick = 0;
}

void multple_choice_instructions_form::sign_image_Click() {
    // Whatever the sound setting.
    context().sound().beep();
    // The error label stays until a click on a choice hides it.
    label("error_label").set_visible(true);
}

void multple_choice_instructions_form::puzzle_square_Click(int index) {
    forms::Context& ctx = context();
    // The two green numbers of the sample are no choice: answered as a sign is.
    if (index < 2) return sign_image_Click();
    label("error_label").set_visible(false);

    // For Intermediate, only choice 5 (the 15) is right, and it ends the trial at once with
    // Play!!!. Any other choice falls through to the red cross.
    if (demonstrated_code == INTERMEDIATE && index == SOLUTIONS[PRODUCT].choice) {
        sound_cue(ctx, play_tada);
        image("correct_image").set_visible(true);
        show_solution(PRODUCT);
        label("solution_label").set_visible(false);
        button("answer_button").set_visible(false);
        button("play_button").set_visible(true);
        shape("yellow_cover", PRODUCT).set_visible(true);
        return;
    }
    if (demonstrated_code == ADVANCED) {
        // For Advanced, a right choice marks its solution, even one already found, and puts the
        // sample counter back to 76 so the answer button returns later.
        for (Solution s : {DIFFERENCE, SUM, PRODUCT}) {
            if (index != SOLUTIONS[s].choice) continue;
            sound_cue(ctx, play_tada);
            show_solution(s);
            shape("yellow_cover", s).set_visible(true);
            button("answer_button").set_visible(false);
            sample_tick = SAMPLE_RESTART_TICK;
            label("solution_label").set_caption("Now Click On The Next Correct Solution.");
            label("solution_label").set_visible(true);
            // Once all three covers are shown, the trial closes: second_ok_button and the notice
            // appear, so the next OK click finishes.
            if (all_found()) {
                label("solution_label").set_visible(false);
                button("answer_button").set_visible(false);
                button("second_ok_button").set_visible(true);
                label("notice_label").set_visible(true);
            }
            return;
        }
    }
    // A wrong choice, or any choice under a code other than Intermediate or Advanced, gets the red
    // cross with the same index as the square.
    sound_cue(ctx, play_m_error);
    forms::Image& cross = image("Big_red_X", index);
    cross.set_visible(true);
    cross.zorder(0);
}

void multple_choice_instructions_form::answer_button_Click() {
    forms::Context& ctx = context();
    // For Intermediate, the button gives the same ending as clicking the right choice.
    if (demonstrated_code == INTERMEDIATE) {
        sound_cue(ctx, play_tada);
        button("answer_button").set_visible(false);
        label("solution_label").set_visible(false);
        image("correct_image").set_visible(true);
        show_solution(PRODUCT);
        button("play_button").set_visible(true);
        shape("yellow_cover", PRODUCT).set_visible(true);
        return;
    }
    if (demonstrated_code != ADVANCED) return;
    // Reveals only the first unfound solution in enum order. nothing_found is taken before the
    // reveal, so the very first reveal opens with First.
    for (Solution s : {DIFFERENCE, SUM, PRODUCT}) {
        if (found(s)) continue;
        bool nothing_found = !found(DIFFERENCE) && !found(SUM) && !found(PRODUCT);
        button("answer_button").set_visible(false);
        label("solution_label").set_visible(false);
        reveal(s, nothing_found);
        button("second_ok_button").set_visible(true);
        return;
    }
}

void multple_choice_instructions_form::second_ok_button_Click() {
    forms::Context& ctx = context();
    sound_cue(ctx, play_musica);
    // Each click reveals one more, in the order SUM, PRODUCT, DIFFERENCE. Example with nothing
    // found: the answer button reveals the difference, then OK reveals the sum and then the
    // product, each with its sentence.
    for (Solution s : {SUM, PRODUCT, DIFFERENCE}) {
        if (!found(s)) return reveal(s, false);
    }
    // With all found, an OK click while the notice is hidden shows it. The next click gives
    // play_tada, the correct image and Play!!!; if correct clicks already showed the notice, the
    // first click does this.
    forms::Label& notice = label("notice_label");
    if (notice.visible()) {
        sound_cue(ctx, play_tada);
        button("play_button").set_visible(true);
        image("correct_image").set_visible(true);
        notice.set_visible(false);
        button("second_ok_button").set_visible(false);
        return;
    }
    sound_cue(ctx, play_laserppt);
    notice.set_visible(true);
    label("solution_label").set_visible(false);
}

void multple_choice_instructions_form::play_button_Click() { leave_for_warmup(); }

void multple_choice_instructions_form::skip_ommand_Click() { leave_for_warmup(); }

// Play!!! and Skip lead into the warm-up demonstrated. Opened from a Help
// menu, the tutorial lies above a main window, which the warm-up replaces.
// While there is no warm-up window to go to, the tutorial only closes and the
// game below keeps its state.
void multple_choice_instructions_form::leave_for_warmup() {
    forms::Context& ctx = context();
    sound_cue(ctx, play_musica);
    move_on();
    // Unlike the puzzle tutorial, the state changes wait until the window check passes, so with no
    // warm-up window the game state is left alone.
    if (!ctx.has_window("Multiple_Choice_form")) return;
    ctx.state.problem_number = 0;
    ctx.state.game_code = demonstrated_code;
    // Closes before opening, because Multiple_Choice_form is among the windows that
    // close_main_windows closes.
    close_main_windows(ctx);
    ctx.open("Multiple_Choice_form");
}

}  // namespace quorbit
