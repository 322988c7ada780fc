// Renders every window of the program to a PNG file, offscreen, to look at:
//   QT_QPA_PLATFORM=offscreen build/quorbit_screenshots OUTPUT_DIR [SCALE]
// SCALE renders them as on a screen scaled by that factor (2 for 200 %, 1.5,
// 1.25); the pictures then hold that many times the pixels.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/window_list.h"
#include "forms/context.h"
#include "forms/qt_services.h"
#include "forms/form.h"
#include "puzzle3/threeDM.h"
#include "scores/show_scores_form.h"
#include "shell/numbers.h"
#include "warmup/warmup_windows.h"
#include "shell/windows.h"

namespace {


// Grabs the form's top-level window into a pixmap, saves it as <dir>/<form name>.png and prints
// the path on standard output.
void save(forms::Form& form, const QString& dir) {
    QPixmap shot = form.window()->grab();
    QString path = dir + QLatin1Char('/') + QString::fromStdString(form.name()) + QStringLiteral(".png");
    shot.save(path);
    std::cout << path.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    // The scale is checked and put into QT_SCALE_FACTOR before QApplication exists, because Qt
    // reads that variable when the application starts. The text of argv[2] is passed on, not the
    // parsed double. The negated range test also rejects NaN, and the program exits with 2 on a
    // bad scale.
    if (argc > 2) {
        bool number = false;
        double scale = QByteArray(argv[2]).toDouble(&number);
        if (!number || !(scale >= 0.5 && scale <= 8)) {
            std::cerr << "usage: quorbit_screenshots [OUTPUT_DIR [SCALE]], SCALE from 0.5 to 8\n";
            return 2;
        }
        qputenv("QT_SCALE_FACTOR", QByteArray(argv[2]));
    }
    // argc is passed by reference, so QApplication may remove its own options from argv before
    // argv[1] is read below.
    QApplication app(argc, argv);
    // Without an argument the pictures go to ./screenshots. mkpath creates any missing parents and
    // does not fail if the folder exists.
    QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(dir);
    // A working folder under the system temp directory holds the player file math.txt that the
    // windows read, so no real player data is touched.
    std::filesystem::path work = std::filesystem::temp_directory_path() / "quorbit-screenshots";
    std::filesystem::create_directories(work);
    {
        // A few sample players, so that the sign-in list has names to show.
        std::ofstream sample(work / "math.txt", std::ios::binary | std::ios::trunc);
        for (const char* name : {"Ann Lee", "bob", "Carla", "Dmitri Ivanov"}) {
            sample << '"' << name << "\",\"12-01-2026\",-1,#FALSE#,700,30\r\n";
        }
    }

    quorbit::GameState state = quorbit::GameState::at_start_up();
    // With real_timers false, the ticks below are fired by hand, so each picture shows a chosen
    // moment.
    forms::Context ctx(forms::quiet_services(1), /*real_timers=*/false, state);
    // The directory is set before the windows are registered and opened, so they read the sample
    // math.txt.
    ctx.directory = work.string();
    quorbit::register_windows(ctx);
    ctx.state.sign_in("Ann Lee");

    // Each window in turn, opened as the program opens it, with a sample player.
    for (const char* name : {"startup_form", "name_form", "welcome_form", "Good_bye_form"}) {
        // A window that fails to open is skipped. Each window is discarded, and flush_deferred
        // runs whatever was queued, before the next one opens.
        if (forms::Form* form = ctx.open(name)) {
            save(*form, dir);
            form->discard();
        }
        forms::Context::flush_deferred();
    }

    // The three-number puzzle at each level, with a problem on the board.
    ctx.state.seen_puzzle_instructions = true;
    for (int level = 1; level <= 4; ++level) {
        ctx.state.game_code = level;
        // Game codes 1 to 4 give the four levels. start_image_Click draws a random problem, which
        // the picture shows as drawn.
        if (auto* puzzle = dynamic_cast<quorbit::threeDM*>(ctx.open("threeDM"))) {
            puzzle->start_image_Click();
            QPixmap shot = puzzle->window()->grab();
            QString path = dir + QStringLiteral("/threeDM_level") + QString::number(level) + QStringLiteral(".png");
            shot.save(path);
            std::cout << path.toStdString() << "\n";
            puzzle->discard();
        }
        forms::Context::flush_deferred();
    }

    // Scenes of a game: a number in flight, a wrong start, the panels, Combat.
    auto scene = [&](const char* name, int level, int mode, auto&& act) {
        ctx.state.game_code = level;
        ctx.state.set_mode(mode);
        ctx.state.time_trial_seconds = 150;
        if (auto* w = dynamic_cast<quorbit::threeDM*>(ctx.open("threeDM"))) {
            act(*w);
            QString path = dir + QStringLiteral("/threeDM_") + QString::fromLatin1(name) + QStringLiteral(".png");
            w->window()->grab().save(path);
            std::cout << path.toStdString() << "\n";
            w->discard();
        }
        forms::Context::flush_deferred();
    };
    // Overwrites the random draw with 3, 8 and 5 and target 25, and clears unsolvable_problem, so
    // every scene shows the same problem.
    auto pose = [](quorbit::threeDM& w) {
        w.start_image_Click();
        w.numbers = {3, 8, 5};
        for (int i = 0; i < 3; ++i) w.label("puzzle_square", i).set_caption(std::to_string(w.numbers[i]));
        w.target_number = 25;
        w.label("answer_square").set_caption("25");
        w.unsolvable_problem = false;
    };
    // Source 3 stands for the first step's answer label, and 0 to 2 for the squares. Three Timer1
    // ticks follow each number so that it lands before the next click, while the flight scene
    // stops after one tick to catch a number in motion. op goes unchanged to
    // operation_label_Click, and second picks row 2.
    auto enter = [](quorbit::threeDM& w, int a, int op, int b, bool second) {
        a == 3 ? w.first_step_answer_label_Click() : w.puzzle_square_Click(a);
        for (int i = 0; i < 3; ++i) w.Timer1_Timer();
        w.operation_label_Click(second ? 2 : 1, op);
        b == 3 ? w.first_step_answer_label_Click() : w.puzzle_square_Click(b);
        for (int i = 0; i < 3; ++i) w.Timer1_Timer();
    };
    scene("flight", 3, quorbit::TEN_PROBLEM, [&](quorbit::threeDM& w) {
        pose(w);
        w.puzzle_square_Click(1);
        w.Timer1_Timer();
    });
    scene("wrong_start", 2, quorbit::TEN_PROBLEM, [&](quorbit::threeDM& w) {
        pose(w);
        enter(w, 0, 1, 2, false);
    });
    // After one step, clicking the first step's answer starts row 2 with it.
    scene("second_step", 2, quorbit::TEN_PROBLEM, [&](quorbit::threeDM& w) {
        pose(w);
        enter(w, 1, 2, 0, false);
        w.first_step_answer_label_Click();
        for (int i = 0; i < 3; ++i) w.Timer1_Timer();
    });
    scene("correct", 2, quorbit::TEN_PROBLEM, [&](quorbit::threeDM& w) {
        pose(w);
        enter(w, 1, 2, 0, false);
        enter(w, 3, 3, 2, true);
    });
    // Ten solved problems end a ten-problem game at level 1.
    scene("game_over", 1, quorbit::TEN_PROBLEM, [&](quorbit::threeDM& w) {
        for (int n = 0; n < 10; ++n) {
            pose(w);
            enter(w, 1, 2, 0, false);
            enter(w, 3, 3, 2, true);
        }
    });
    scene("bonus", 1, quorbit::TIME_TRIAL, [&](quorbit::threeDM& w) {
        pose(w);
        // game_seconds is set above the 150-second allowance before the problem is solved in a
        // time trial.
        w.game_seconds = 200;
        enter(w, 1, 2, 0, false);
        enter(w, 3, 3, 2, true);
    });
    scene("combat", 4, quorbit::COMBAT, [&](quorbit::threeDM& w) { pose(w); });
    scene("combat_turn", 4, quorbit::COMBAT, [&](quorbit::threeDM& w) {
        pose(w);
        // The key is passed as an int variable to Form_KeyPress.
        int key = 'q';
        w.Form_KeyPress(key);
    });

    // The score board, without and with a promotion.
    auto board = [&](const char* name, const std::vector<int>& scores) {
        {
            std::ofstream file(work / "math.txt", std::ios::binary | std::ios::trunc);
            for (int score : scores) file << "\"Ann Lee\",\"12-01-2026\",3,#FALSE#," << score << ",30\r\n";
        }
        ctx.state.game_code = 3;
        ctx.state.set_mode(quorbit::TEN_PROBLEM);
        ctx.state.final_score = scores.back();
        if (auto* w = dynamic_cast<quorbit::show_scores_form*>(ctx.open("show_scores_form"))) {
            for (int i = 0; i < 3; ++i) w->Timer1_Timer();
            QString path = dir + QStringLiteral("/show_scores_form_") + QString::fromLatin1(name) + QStringLiteral(".png");
            w->window()->grab().save(path);
            std::cout << path.toStdString() << "\n";
            w->discard();
        }
        forms::Context::flush_deferred();
    };
    board("ranks", {850, 1010, 930, 1105});
    // Ten records of 899 and then 960, against the four mixed scores of ranks.
    board("promotion", {899, 899, 899, 899, 899, 899, 899, 899, 899, 899, 960});

    // The help pages, the no-solution page and the About box, each as it opens.
    for (const char* name : {"overview_form", "grand_overview_form", "why_play_form", "suggestions_form",
                             "combat_instructions_form", "scoring_form", "no_solution_form", "about_form"}) {
        if (forms::Form* page = ctx.open(name)) {
            save(*page, dir);
            page->discard();
        }
        forms::Context::flush_deferred();
    }

    // The warm-up window: a problem, the Advanced chalk board, the end.
    auto warmup = [&](const char* name, int code, int solve) {
        ctx.state.game_code = code;
        ctx.state.set_mode(quorbit::TEN_PROBLEM);
        if (auto* w = dynamic_cast<quorbit::Multiple_Choice_form*>(ctx.open("Multiple_Choice_form"))) {
            // The loop runs at least once, so 0 and negative values still start one problem.
            for (int n = 0; n < (solve > 1 ? solve : 1); ++n) {
                w->start_image_Click();
                w->Timer1_Timer();
                if (solve < 0) {  // a wrong choice, crossed out
                    for (int i = 2; i <= 6; ++i) {
                        // Choices are read back from the square captions and tested against the
                        // window's own problem, since the problem here is drawn at random.
                        if (!quorbit::is_right_choice(w->problem, quorbit::number_value(w->label("puzzle_square", i).caption()))) {
                            w->puzzle_square_Click(i);
                            break;
                        }
                    }
                    // Leaves the problem loop, so the picture keeps the red cross.
                    break;
                }
                if (solve == 0) break;
                for (int i = 2; i <= 6; ++i) {
                    if (quorbit::is_right_choice(w->problem, quorbit::number_value(w->label("puzzle_square", i).caption()))) {
                        w->puzzle_square_Click(i);
                        // Advanced problems can have several solutions, and stopping at the first
                        // leaves a single row on the chalk board.
                        if (solve == 1 && code == 0) break;
                    }
                }
                // The second tick books the problem before the next one starts.
                if (solve > 1) w->Timer1_Timer();
            }
            QString path = dir + QStringLiteral("/Multiple_Choice_form_") + QString::fromLatin1(name) + QStringLiteral(".png");
            w->window()->grab().save(path);
            std::cout << path.toStdString() << "\n";
            w->discard();
        }
        forms::Context::flush_deferred();
    };
    warmup("intermediate", -1, 0);
    warmup("basic", -3, 0);
    warmup("wrong_choice", -1, -1);
    warmup("advanced_solution", 0, 1);
    warmup("game_over", -1, 10);
    if (forms::Form* chooser = ctx.open("basic_warmup_selection_form")) {
        save(*chooser, dir);
        chooser->discard();
        forms::Context::flush_deferred();
    }
    // The two tutorials at moments of their scripts.
    auto tutorial = [&](const char* window, const char* name, int game_code, auto&& act) {
        ctx.state.game_code = game_code;
        if (forms::Form* w = ctx.open(window)) {
            act(*w);
            QString path = dir + QLatin1Char('/') + QString::fromLatin1(window) + QLatin1Char('_') +
                           QString::fromLatin1(name) + QStringLiteral(".png");
            w->window()->grab().save(path);
            std::cout << path.toStdString() << "\n";
            w->discard();
        }
        forms::Context::flush_deferred();
    };
    // Fires the named timer n times by hand.
    auto ticks = [](forms::Form& w, const char* timer, int n) {
        for (int i = 0; i < n; ++i) w.timer(timer).fire();
    };
    // 40 Timer2 ticks play the opening. Each further phase clicks the next button in order and
    // fires that button's tick count, so phase 3 clicks all three and runs 40 + 105 + 59 + 40
    // ticks.
    auto puzzle_phase = [&](forms::Form& w, int phase) {
        const char* buttons[] = {"ok_button", "first_step_button", "second_step_button"};
        const int lengths[] = {40, 105, 59, 40};
        ticks(w, "Timer2", lengths[0]);
        for (int k = 0; k < phase; ++k) {
            w.button(buttons[k]).fire_click();
            ticks(w, "Timer2", lengths[k + 1]);
        }
    };
    tutorial("instructions_form", "intro", 1, [&](forms::Form& w) { puzzle_phase(w, 0); });
    tutorial("instructions_form", "sample", 1, [&](forms::Form& w) { puzzle_phase(w, 1); });
    tutorial("instructions_form", "step_one", 1, [&](forms::Form& w) { puzzle_phase(w, 2); });
    tutorial("instructions_form", "end", 1, [&](forms::Form& w) { puzzle_phase(w, 3); });
    // 40 Timer1 ticks, the OK button, then 75 more ticks, which brings the tutorial to the point
    // where its choices show.
    auto choices_shown = [&](forms::Form& w) {
        ticks(w, "Timer1", 40);
        w.button("ok_button").fire_click();
        ticks(w, "Timer1", 75);
    };
    const char* warmup_tutorial = "multple_choice_instructions_form";
    tutorial(warmup_tutorial, "intermediate_trial", -1, [&](forms::Form& w) {
        choices_shown(w);
        for (int i : {2, 6}) w.label("puzzle_square", i).fire_click();
        w.image("plus_sign_image").fire_click();
    });
    tutorial(warmup_tutorial, "intermediate_solved", -1, [&](forms::Form& w) {
        choices_shown(w);
        w.label("puzzle_square", 3).fire_click();
        w.label("puzzle_square", 5).fire_click();
    });
    tutorial(warmup_tutorial, "advanced_answer", 0, [&](forms::Form& w) {
        choices_shown(w);
        ticks(w, "Timer1", 80);
        w.button("answer_button").fire_click();
    });
    tutorial(warmup_tutorial, "advanced_finally", 0, [&](forms::Form& w) {
        choices_shown(w);
        w.label("puzzle_square", 4).fire_click();
        ticks(w, "Timer1", 80);
        w.button("answer_button").fire_click();
        w.button("second_ok_button").fire_click();
    });
    tutorial(warmup_tutorial, "advanced_notice", 0, [&](forms::Form& w) {
        choices_shown(w);
        for (int i : {6, 2, 4, 5}) w.label("puzzle_square", i).fire_click();
    });
    tutorial(warmup_tutorial, "advanced_end", 0, [&](forms::Form& w) {
        choices_shown(w);
        for (int i : {6, 2, 4, 5}) w.label("puzzle_square", i).fire_click();
        w.button("second_ok_button").fire_click();
    });

    // The five-number puzzle: opening, entry, a wrong start, the reveal of
    // steps 3 and 4, and the ends of both modes. The problem is posed: 2, 5,
    // 7, 9, 12 with target 20, solved by 12 - 9 = 3, 2 x 5 = 10.
    {
        // Same pattern as scene, for the threeDS window, with a 240-second allowance and a
        // 30-second hint delay. Codes 9 to 12 are used.
        auto five = [&](const char* name, int code, int mode, auto&& act) {
            ctx.state.game_code = code;
            ctx.state.set_mode(mode);
            ctx.state.time_trial_seconds = 240;
            ctx.state.hint_delay = 30;
            if (auto* w = dynamic_cast<quorbit::PuzzleWindow*>(ctx.open("threeDS"))) {
                act(*w);
                QString path = dir + QStringLiteral("/threeDS_") + QString::fromLatin1(name) + QStringLiteral(".png");
                w->window()->grab().save(path);
                std::cout << path.toStdString() << "\n";
                w->discard();
            }
            forms::Context::flush_deferred();
        };
        // Starts a problem through the start image, then writes 2, 5, 7, 9, 12 and target 20 over
        // it.
        auto pose = [](quorbit::PuzzleWindow& w) {
            w.image("start_image").fire_click();
            const int n[5] = {2, 5, 7, 9, 12};
            for (int i = 0; i < 5; ++i) w.label("puzzle_square", i).set_caption(std::to_string(n[i]));
            w.label("answer_square").set_caption("20");
            w.target_number = 20;
        };
        auto tick1 = [](quorbit::PuzzleWindow& w, int n) {
            for (int i = 0; i < n; ++i) w.timer("Timer1").fire();
        };
        auto tick2 = [](quorbit::PuzzleWindow& w, int n) {
            for (int i = 0; i < n; ++i) w.timer("Timer2").fire();
        };
        // Row by step, then column by op: op 1 to 4 pick plus, minus, times and division.
        const char* const operations[2][4] = {
            {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL", "division_operation_label"},
            {"second_step_plus_operation_label", "second_step_minus_operation_label",
             "second_step_times_operation_label", "second_step_division_operation_label"}};
        // Source 5 is the first step's answer, and 0 to 4 are the squares.
        auto number = [](quorbit::PuzzleWindow& w, int source) {
            if (source == 5) w.label("first_step_answer_label").fire_click();
            else w.label("puzzle_square", source).fire_click();
        };
        auto enter = [&](quorbit::PuzzleWindow& w, int step, int a, int op, int b) {
            number(w, a);
            tick1(w, 3);
            w.label(operations[step - 1][op - 1]).fire_click();
            number(w, b);
            tick1(w, 3);
        };
        auto solve = [&](quorbit::PuzzleWindow& w) {
            // Square 4 minus square 3 gives 12 - 9 = 3. Then square 0 times square 1 gives 2 x 5 =
            // 10.
            enter(w, 1, 4, 2, 3);
            enter(w, 2, 0, 3, 1);
        };
        auto reveal = [&](quorbit::PuzzleWindow& w) {
            w.image("SHOW_STEPS_3_AND_4_IMAGE").fire_click();
            tick2(w, 7);
            w.image("SHOW_STEPS_3_AND_4_IMAGE").fire_click();
            tick2(w, 8);
        };
        five("start", 9, quorbit::TEN_PROBLEM, [](quorbit::PuzzleWindow&) {});
        five("level3", 11, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            w.image("start_image").fire_click();
            tick1(w, 1);
        });
        five("flight", 10, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            number(w, 4);
            tick1(w, 1);
        });
        five("mid_entry", 10, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            // Row 2 is left half entered: 2, times, then 5 with only one tick, so the 5 is still
            // in flight.
            pose(w);
            enter(w, 1, 4, 2, 3);
            number(w, 0);
            tick1(w, 3);
            w.label(operations[1][2]).fire_click();
            number(w, 1);
            tick1(w, 1);
        });
        five("wrong_start", 10, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            // Square 1 plus square 0 gives 5 + 2 = 7, a first step that differs from the posed
            // solution.
            enter(w, 1, 2, 1, 0);
            tick1(w, 1);
        });
        // Moves the clock only when the context's clock is a TestClock. Otherwise waiting does
        // nothing, and the hint scenes stay before the delay.
        auto wait = [&](int ms) {
            if (auto* clock = dynamic_cast<forms::TestClock*>(&ctx.clock())) clock->advance(ms);
        };
        five("first_hint", 12, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            // The hint text is written by hand to match the posed problem, since the window
            // computed its hint for the random draw.
            w.label("HINT_LABEL").set_caption(" HINT   E - D =  3");
            // 31 s is just past the 30-second hint delay, and the tick after it lets the window
            // act on the delay.
            wait(31'000);
            tick1(w, 1);
            w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
            tick1(w, 1);
        });
        five("second_hint_offer", 12, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            enter(w, 1, 4, 2, 3);
            wait(31'000);
            tick1(w, 1);
        });
        five("second_hint", 12, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            enter(w, 1, 4, 2, 3);
            wait(31'000);
            tick1(w, 1);
            w.image("show_second_hint_image").fire_click();
            tick1(w, 1);
        });
        five("see_third_step", 9, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            solve(w);
        });
        // Four Timer2 ticks catch the reveal partway, seven reach the third step, and reveal()
        // runs both clicks to the end.
        five("revealing", 9, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            solve(w);
            w.image("SHOW_STEPS_3_AND_4_IMAGE").fire_click();
            tick2(w, 4);
        });
        five("third_step", 9, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            solve(w);
            w.image("SHOW_STEPS_3_AND_4_IMAGE").fire_click();
            tick2(w, 7);
        });
        five("revealed", 9, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            solve(w);
            reveal(w);
        });
        five("game_over", 11, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            for (int n = 0; n < 10; ++n) {
                pose(w);
                solve(w);
                reveal(w);
            }
        });
        five("bonus", 12, quorbit::TIME_TRIAL, [&](quorbit::PuzzleWindow& w) {
            pose(w);
            // 240 s equals the allowance set by five.
            w.game_seconds = 240;
            solve(w);
            reveal(w);
        });
    }
    // The four-number puzzle: each level with a problem drawn, the three rows
    // at work, both hints, a wrong start, a division by 0 refused, the panels
    // and Combat. Posed problems: 3, 5, 11, 12 with target 39 (11 x 12 = 132,
    // 132 / 3 = 44, 44 - 5 = 39), and 1, 2, 3, 7 with target 7.
    {
        // Same pattern again, for the threeD4 window. Codes 5 to 8 are used, and level n opens
        // code n + 4.
        auto four = [&](const char* name, int code, int mode, auto&& act) {
            ctx.state.game_code = code;
            ctx.state.set_mode(mode);
            ctx.state.time_trial_seconds = 240;
            ctx.state.hint_delay = 30;
            if (auto* w = dynamic_cast<quorbit::PuzzleWindow*>(ctx.open("threeD4"))) {
                act(*w);
                QString path = dir + QStringLiteral("/threeD4_") + QString::fromLatin1(name) + QStringLiteral(".png");
                w->window()->grab().save(path);
                std::cout << path.toStdString() << "\n";
                w->discard();
            }
            forms::Context::flush_deferred();
        };
        // Poses the given four numbers and target and clears unsolvable_problem.
        auto pose = [](quorbit::PuzzleWindow& w, std::array<int, 4> n, int target) {
            w.image("start_image").fire_click();
            for (int i = 0; i < 4; ++i) w.label("puzzle_square", i).set_caption(std::to_string(n[i]));
            w.label("answer_square").set_caption(std::to_string(target));
            w.target_number = target;
            w.unsolvable_problem = false;
        };
        auto tick1 = [](quorbit::PuzzleWindow& w, int n) {
            for (int i = 0; i < n; ++i) w.timer("Timer1").fire();
        };
        auto wait = [&](int ms) {
            if (auto* clock = dynamic_cast<forms::TestClock*>(&ctx.clock())) clock->advance(ms);
        };
        const char* const operations[3][4] = {
            {"PLUS_OPERATION_LABEL", "MINUS_OPERATION_LABEL", "TIMES_OPERATION_LABEL", "division_operation_label"},
            {"second_step_plus_operation_label", "second_step_minus_operation_label",
             "second_step_times_operation_label", "second_step_division_operation_label"},
            {"third_step_plus_operation_label", "third_step_minus_operation_label",
             "third_step_times_operation_label", "third_step_division_operation_label"}};
        // Sources: squares 0 to 3, 4 and 5 the results of rows 1 and 2.
        auto number = [](quorbit::PuzzleWindow& w, int source) {
            if (source == 4) w.label("first_step_answer_label").fire_click();
            else if (source == 5) w.label("SECOND_STEP_ANSWER_LABEL").fire_click();
            else w.label("puzzle_square", source).fire_click();
        };
        auto enter = [&](quorbit::PuzzleWindow& w, int row, int a, int op, int b) {
            number(w, a);
            tick1(w, 3);
            w.label(operations[row - 1][op - 1]).fire_click();
            number(w, b);
            tick1(w, 3);
        };
        auto solve = [&](quorbit::PuzzleWindow& w) {
            // Row 1 uses squares 2 and 3 with times. Row 2 divides the row 1 result by square 0.
            // Row 3 subtracts square 1 from the row 2 result.
            pose(w, {3, 5, 11, 12}, 39);
            enter(w, 1, 2, 3, 3);
            enter(w, 2, 4, 4, 0);
            enter(w, 3, 5, 2, 1);
        };
        four("start", 5, quorbit::TEN_PROBLEM, [](quorbit::PuzzleWindow&) {});
        for (int level = 1; level <= 4; ++level) {
            // The name string outlives the call, because four uses the name only while it runs.
            std::string name = "level" + std::to_string(level);
            four(name.c_str(), level + 4, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
                w.image("start_image").fire_click();
                tick1(w, 1);
            });
        }
        four("flight", 7, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {3, 5, 11, 12}, 39);
            number(w, 2);
            tick1(w, 1);
        });
        four("wrong_start", 6, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            // Row 1 uses square 0 times square 3, giving 1 x 9 = 9.
            pose(w, {1, 2, 6, 9}, 9);
            enter(w, 1, 0, 3, 3);
        });
        four("first_hint", 6, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            // No pose here, so the first hint is shown for a randomly drawn problem.
            w.image("start_image").fire_click();
            wait(31'000);
            tick1(w, 1);
            w.image("SHOW_FIRST_HINT_IMAGE").fire_click();
            tick1(w, 1);
        });
        four("second_hint_offer", 7, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {3, 5, 11, 12}, 39);
            enter(w, 1, 2, 3, 3);
            wait(31'000);
            tick1(w, 1);
        });
        four("second_hint", 7, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {3, 5, 11, 12}, 39);
            enter(w, 1, 2, 3, 3);
            wait(31'000);
            tick1(w, 1);
            w.image("show_second_hint_image").fire_click();
        });
        four("row_two", 7, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {3, 5, 11, 12}, 39);
            enter(w, 1, 2, 3, 3);
            number(w, 4);
            tick1(w, 3);
        });
        four("row_three", 7, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {3, 5, 11, 12}, 39);
            enter(w, 1, 2, 3, 3);
            enter(w, 2, 4, 4, 0);
            number(w, 5);
            tick1(w, 3);
            w.label(operations[2][1]).fire_click();
        });
        four("wrong_row_two", 6, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {1, 2, 6, 9}, 9);
            // Row 1 gives 1 + 2 = 3, and row 2 gives square 2 plus that result, 6 + 3 = 9.
            enter(w, 1, 0, 1, 1);
            enter(w, 2, 2, 1, 4);
        });
        four("divide_by_zero", 6, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            pose(w, {1, 2, 3, 7}, 7);
            // Row 1 gives 1 + 2 = 3, and row 2 gives 3 - 3 = 0. Row 3 then asks for 7 divided by
            // that 0, and the picture is taken with no tick after the last click.
            enter(w, 1, 0, 1, 1);
            enter(w, 2, 2, 2, 4);
            number(w, 3);
            tick1(w, 3);
            w.label(operations[2][3]).fire_click();
            number(w, 5);
        });
        four("correct", 7, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) { solve(w); });
        four("game_over", 5, quorbit::TEN_PROBLEM, [&](quorbit::PuzzleWindow& w) {
            // solve poses again on every pass, so all ten problems are the same.
            for (int n = 0; n < 10; ++n) solve(w);
        });
        four("bonus", 5, quorbit::TIME_TRIAL, [&](quorbit::PuzzleWindow& w) {
            w.game_seconds = 240;
            solve(w);
        });
        four("combat", 8, quorbit::COMBAT, [&](quorbit::PuzzleWindow& w) { pose(w, {3, 5, 11, 12}, 39); });
        four("combat_turn", 8, quorbit::COMBAT, [&](quorbit::PuzzleWindow& w) {
            pose(w, {3, 5, 11, 12}, 39);
            int key = 'q';
            w.Form_KeyPress(key);
        });
        // Five Combat rounds, each begun with 'p' and solved through all three rows.
        four("combat_over", 5, quorbit::COMBAT, [&](quorbit::PuzzleWindow& w) {
            for (int n = 0; n < 5; ++n) {
                pose(w, {3, 5, 11, 12}, 39);
                int key = 'p';
                w.Form_KeyPress(key);
                enter(w, 1, 2, 3, 3);
                enter(w, 2, 4, 4, 0);
                enter(w, 3, 5, 2, 1);
            }
        });
        // After 'p' and a first row of 1 x 9, the first step's error image is clicked and one
        // Timer2 tick follows.
        four("combat_steal", 7, quorbit::COMBAT, [&](quorbit::PuzzleWindow& w) {
            pose(w, {1, 2, 6, 9}, 9);
            int key = 'p';
            w.Form_KeyPress(key);
            enter(w, 1, 0, 3, 3);
            w.image("first_step_error_image").fire_click();
            w.timer("Timer2").fire();
        });
    }
    // The event loop is never entered, and every picture comes from grab() on demand.
    return 0;
}
