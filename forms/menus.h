// Menu bars built in code. Each entry has a control name (and an index within
// a group), a caption, a check mark, and enabled and visible flags. The check
// marks belong to the program: clicking an entry never changes its own mark.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace forms {

class MenuItem {
public:
    const std::string& name() const { return name_; }
    int index() const { return index_; }
    const std::string& caption() const { return caption_; }
    MenuItem* parent() const { return parent_; }
    const std::vector<MenuItem*>& children() const { return children_; }

    bool checked() const { return checked_; }
    void set_checked(bool on);
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool visible() const { return visible_; }
    void set_visible(bool on);

    std::function<void()> on_click;

    // Chooses the entry as a person would: nothing happens when it or one of
    // the menus above it is disabled or hidden.
    bool reachable() const;
    void click();

    QAction* action() const { return action_; }
    QMenu* submenu() const { return submenu_; }

private:
    friend class MenuBar;
    std::string name_;
    int index_ = -1;
    std::string caption_;
    MenuItem* parent_ = nullptr;
    std::vector<MenuItem*> children_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    QAction* action_ = nullptr;
    QMenu* submenu_ = nullptr;
};

class MenuBar {
public:
    explicit MenuBar(QMenuBar* bar) : bar_(bar) {}
    // Adds an entry under parent (nullptr: the bar itself). An entry that gets
    // children becomes a submenu.
    MenuItem& add(MenuItem* parent, const std::string& name, const std::string& caption,
                  int index = -1);
    // Finds an entry by name and index; throws when there is none.
    MenuItem& item(const std::string& name, int index = -1) const;
    MenuItem* find(const std::string& name, int index = -1) const;
    // Finds an entry by the captions on the way to it, e.g. {"Game", "Exit"}.
    MenuItem* find_path(const std::vector<std::string>& captions) const;
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    QMenuBar* bar() const { return bar_; }

private:
    void make_submenu(MenuItem& item);
    QMenuBar* bar_;
    std::vector<std::unique_ptr<MenuItem>> items_;
    std::vector<MenuItem*> top_;
};

}  // namespace forms
