// Placeholders for services still being written; the owner deletes this
// file when the real service lands.
#include <cstdlib>

#include "platform/entry_form.h"
#include "platform/keyboard.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/window.h"

// screen kit (cell model, keyboard, terminal, windows, forms, menus)
namespace kit {
// Gives the kit's functions bodies that draw nothing and wait for nothing, so code that calls them
// links and runs without a terminal. Key and form reads return 27 at once, and windows and menus
// only record some of their settings. The names are also defined in the kit's own screen, window
// and menu sources, so one program can link only one of the two sets.
ScreenModel& screen() {
  static ScreenModel s;
  return s;
}
void put_char(int, int, unsigned char, unsigned char) {}
void put_text(int, int, std::string_view, unsigned char) {}
void fill(int, int, int, int, unsigned char, unsigned char) {}
void clear_screen(unsigned char) {}
void set_cursor(int, int) {}
void park_cursor() {}
void console_write(std::string_view) {}
// Any row number gives 80 blanks, so a caller can index all columns.
std::string row_text(int) { return std::string(80, ' '); }
void refresh() {}
// Reports failure and leaves both output arguments as the caller passed them.
bool parse_key_script(std::string_view, std::vector<int>&, std::string&) { return false; }
// 27 is the code of Esc, so a loop that ends on Esc ends at its first read.
int get_key() { return 27; }
bool headless() { return true; }
int init_input(std::string&) { return 0; }
int start_screen(std::string&) { return 0; }
bool screen_up() { return false; }
void stop_screen() {}
void suspend_for_child() {}
void resume_after_child() {}
const Border kDoubleBorder = {{0xCD, 0xCD, 0xBA, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}};
const Border kNoBorder = {{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}};
Window::Window(int t, int l, int b, int r) : top_(t), left_(l), bottom_(b), right_(r) {
  border_ = kDoubleBorder;
}
Window::~Window() {}
void Window::set_border(const Border& b, unsigned char a) {
  border_ = b;
  borderAttr_ = a;
}
void Window::set_title(std::string_view t, unsigned char a) {
  title_ = t;
  titleAttr_ = a;
}
// Only the flag changes; no cells are saved, so hide has nothing to put back.
void Window::show() { shown_ = true; }
void Window::hide() { shown_ = false; }
void Window::clear() {}
void Window::write(int, int, std::string_view) {}
void Window::write(int, int, std::string_view, unsigned char) {}
void Window::write_centered(int, std::string_view) {}
void Window::write_frame(int, int, std::string_view, unsigned char) {}
void Window::write_frame_centered(int, std::string_view, unsigned char) {}
void Window::set_cursor(int, int) {}
// Moves a shown window as well, since no saved cells depend on the rectangle.
void Window::move_to(int t, int l, int b, int r) {
  top_ = t;
  left_ = l;
  bottom_ = b;
  right_ = r;
}
void Window::make_current() {}
// Null here, where the drawing version falls back to the base window.
Window* Window::current() { return nullptr; }
void Window::draw_frame() {}
Window& base_window() {
  static Window w(0, 0, 24, 79);
  return w;
}
int read_form(Window&, std::vector<Field>&) { return 27; }
// The rectangle ignores the items: three rows by five columns leave one row inside a border, in
// line with visible_rows.
Menu::Menu(int row, int col, std::vector<MenuItem> items, MenuOptions options)
    : items_(std::move(items)), options_(options), window_(row, col, row + 2, col + 4) {}
// Stored as given, without a range check, and last_highlight does not follow it.
void Menu::set_highlight(int i) { highlight_ = i; }
int Menu::visible_rows() const { return 1; }
// Looks to the caller like a menu left with Esc: nothing chosen, value 0, and no action is run.
MenuResult Menu::run() { return {false, 0, 27}; }
void Menu::redraw() {}
int last_highlight() { return 0; }
void set_last_highlight(int) {}
}  // namespace kit

