/*
 * Keeps a tree of menu entries, owned by MenuBar in creation order, next to the Qt actions and
 * menus that show them. MenuBar::add creates each entry and hangs it either at the top level or
 * under its parent, which turns into a submenu on its first child. It wires each action so that a
 * choice restores the program's check mark and then runs on_click, for entries without children
 * only. The setters store an entry's state first and mirror it onto its action when there is one.
 * Lookups go by name and index, or by a path of captions.
 */
#include "forms/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <stdexcept>

namespace forms {

void MenuItem::set_checked(bool on) {
    // Returns early only when nothing would change. A plain command whose action is not yet
    // checkable goes on, even with the same mark, so that it becomes checkable.
    if (on == checked_ && (!action_ || submenu_ || action_->isCheckable())) return;
    checked_ = on;
    if (!action_) return;
    // Only entries the program marks look markable; commands stay plain.
    if (!submenu_) action_->setCheckable(true);
    action_->setChecked(on);
}

void MenuItem::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (action_) action_->setEnabled(on);
}

void MenuItem::set_visible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    if (action_) action_->setVisible(on);
}

bool MenuItem::reachable() const {
    // Walks from this entry up through every parent to the top level.
    for (const MenuItem* m = this; m; m = m->parent_) {
        if (!m->enabled_ || !m->visible_) return false;
    }
    return true;
}

void MenuItem::click() {
    // Entries with children are submenus and do nothing. Unlike the action's handler, this also
    // requires every level to be enabled and visible.
    if (!reachable() || !children_.empty()) return;
    if (on_click) on_click();
}

MenuItem& MenuBar::add(MenuItem* parent, const std::string& name, const std::string& caption, int index) {
    auto owned = std::make_unique<MenuItem>();
    MenuItem& item = *owned;
    item.name_ = name;
    item.index_ = index;
    item.caption_ = caption;
    item.parent_ = parent;
    items_.push_back(std::move(owned));

    QString text = QString::fromStdString(caption);
    if (parent) {
        make_submenu(*parent);
        parent->children_.push_back(&item);
        item.action_ = parent->submenu_->addAction(text);
    } else {
        top_.push_back(&item);
        item.action_ = bar_ ? bar_->addAction(text) : new QAction(text);
    }
    // The lambda keeps a reference to the entry. That stays valid because items_ holds each entry
    // through a unique_ptr, so growing the vector never moves it.
    QObject::connect(item.action_, &QAction::triggered, item.action_, [&item] {
        // The mark is the program's: put back what the program set, then act.
        if (item.action_->isCheckable()) item.action_->setChecked(item.checked_);
        if (item.children_.empty() && item.on_click) item.on_click();
    });
    return item;
}

void MenuBar::make_submenu(MenuItem& item) {
    if (item.submenu_) return;
    item.submenu_ = new QMenu(QString::fromStdString(item.caption_), bar_);
    // A submenu's own action is never checkable, which is why set_checked only stores the mark for
    // such entries.
    item.action_->setCheckable(false);
    item.action_->setMenu(item.submenu_);
}

// A linear search in creation order; the first entry matching both name and index wins.
MenuItem* MenuBar::find(const std::string& name, int index) const {
    for (const auto& item : items_) {
        if (item->name_ == name && item->index_ == index) return item.get();
    }
    return nullptr;
}

MenuItem& MenuBar::item(const std::string& name, int index) const {
    MenuItem* m = find(name, index);
    if (!m) throw std::logic_error("no menu entry " + name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
    return *m;
}

// Each caption narrows the search to the children of the first entry at the current level with
// that caption. An empty list returns nullptr.
MenuItem* MenuBar::find_path(const std::vector<std::string>& captions) const {
    const std::vector<MenuItem*>* level = &top_;
    MenuItem* found = nullptr;
    for (const auto& caption : captions) {
        found = nullptr;
        for (MenuItem* m : *level) {
            if (m->caption_ == caption) {
                found = m;
                break;
            }
        }
        if (!found) return nullptr;
        level = &found->children_;
    }
    return found;
}

}  // namespace forms
