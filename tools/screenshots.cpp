// Renders every window of the program to a PNG file, offscreen, to look at:
//   QT_QPA_PLATFORM=offscreen build/quorbit_screenshots OUTPUT_DIR
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "forms/context.h"
#include "forms/qt_services.h"
#include "forms/form.h"
#include "puzzle3/threeDM.h"
#include "scores/show_scores_form.h"
#include "shell/numbers.h"
#include "warmup/warmup_windows.h"
#include "shell/windows.h"

namespace {


void save(forms::Form& form, const QString& dir) {
    QPixmap shot = form.window()->grab();
    QString path = dir + QLatin1Char('/') + QString::fromStdString(form.name()) + QStringLiteral(".png");
    shot.save(path);
    std::cout << path.toStdString() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(dir);
    std::filesystem::path work = std::filesystem::temp_directory_path() / "quorbit-screenshots";
    std::filesystem::create_directories(work);
    {
        // A few sample players, so that the sign-in list has names to show.
        std::ofstream sample(work / "math.txt", std::ios::binary | std::ios::trunc);
        for (const char* name : {"Ann Lee", "bob", "Carla", "Dmitri Ivanov"}) {
            sample << '"' << name << "\",\"12-01-2026\",-1,#FALSE#,700,30\r\n";
        }
    }

    forms::Context ctx(forms::quiet_services(1), /*real_timers=*/false);
    ctx.directory = work.string();
    quorbit::register_windows(ctx);
    ctx.state.sign_in("Ann Lee");

    // Each window in turn, opened as the program opens it, with a sample player.
    for (const char* name : {"startup_form", "name_form", "welcome_form", "Good_bye_form"}) {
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
    auto pose = [](quorbit::threeDM& w) {
        w.start_image_Click();
        w.numbers = {3, 8, 5};
        for (int i = 0; i < 3; ++i) w.label("puzzle_square", i).set_caption(std::to_string(w.numbers[i]));
        w.target_number = 25;
        w.label("answer_square").set_caption("25");
        w.unsolvable_problem = false;
    };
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
    scene("game_over", 1, quorbit::TEN_PROBLEM, [&](quorbit::threeDM& w) {
        for (int n = 0; n < 10; ++n) {
            pose(w);
            enter(w, 1, 2, 0, false);
            enter(w, 3, 3, 2, true);
        }
    });
    scene("bonus", 1, quorbit::TIME_TRIAL, [&](quorbit::threeDM& w) {
        pose(w);
        w.game_seconds = 200;
        enter(w, 1, 2, 0, false);
        enter(w, 3, 3, 2, true);
    });
    scene("combat", 4, quorbit::COMBAT, [&](quorbit::threeDM& w) { pose(w); });
    scene("combat_turn", 4, quorbit::COMBAT, [&](quorbit::threeDM& w) {
        pose(w);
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
            for (int n = 0; n < (solve > 1 ? solve : 1); ++n) {
                w->start_image_Click();
                w->Timer1_Timer();
                if (solve == 0) break;
                for (int i = 2; i <= 6; ++i) {
                    if (quorbit::is_right_choice(w->problem, quorbit::number_value(w->label("puzzle_square", i).caption()))) {
                        w->puzzle_square_Click(i);
                        if (solve == 1 && code == 0) break;
                    }
                }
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
    auto ticks = [](forms::Form& w, const char* timer, int n) {
        for (int i = 0; i < n; ++i) w.timer(timer).fire();
    };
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
    return 0;
}
