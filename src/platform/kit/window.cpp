// Bordered windows on the cell model: each keeps what lay under it and puts
// it back when hidden.
#include "platform/kit/window.h"

#include <algorithm>

namespace kit {

// Draws framed rectangles into the shared cell model and puts back what they covered. show saves
// the cells and enters the window in the list of shown windows; hide writes them back and takes it
// out. Since a window saves whatever it finds, overlapping windows have to be hidden in reverse
// order, or old cells return over a newer window. Nothing here calls refresh, so the caller does
// that to make changes visible.
const Border kDoubleBorder = {{0xCD, 0xCD, 0xBA, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC}};
const Border kNoBorder = {{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}};

namespace {

// Shown windows, oldest first; the current window falls back along it.
std::vector<Window*>& shown_windows() {
  // Never destroyed: windows held by other statics still unregister
  // themselves while the process ends.
  static auto* windows = new std::vector<Window*>;
  return *windows;
}

// Null stands for the base window, which is not in the list.
Window* currentWindow = nullptr;

// Does nothing for a window that is neither listed nor current. When the current one goes, the
// most recently shown of the rest takes over.
void forget(Window* w) {
  auto& v = shown_windows();
  v.erase(std::remove(v.begin(), v.end(), w), v.end());
  if (currentWindow == w)
    currentWindow = v.empty() ? nullptr : v.back();
}

}  // namespace

Window::Window(int top, int left, int bottom, int right)
    : top_(top), left_(left), bottom_(bottom), right_(right), border_(kDoubleBorder) {}

// With frame_ 0 the inside is the full 25 by 80 cells, and show neither saves the screen nor marks
// the window as shown.
Window::Window(Unframed) : top_(0), left_(0), bottom_(kRows - 1), right_(kCols - 1) {
  border_ = kNoBorder;
  frame_ = 0;
}

Window::~Window() {
  if (shown_)
    hide();
  // Needed for a hidden window too: make_current accepts one that was not shown, and the pointer
  // must not outlive it.
  forget(this);
}

void Window::set_border(const Border& border, unsigned char attr) {
  border_ = border;
  borderAttr_ = attr;
  if (shown_)
    draw_frame();
}

void Window::set_title(std::string_view title, unsigned char attr) {
  title_ = title;
  titleAttr_ = attr;
  if (shown_)
    draw_frame();
}

void Window::show() {
  // Shown already: draw it afresh, but keep what was saved from under it.
  if (!shown_ && frame_ != 0) {
    saved_.clear();
    for (int r = top_; r <= bottom_; ++r) {
      for (int c = left_; c <= right_; ++c) {
        bool on = r >= 0 && r < kRows && c >= 0 && c < kCols;
        // Cells off the screen are saved as blanks so that the count matches the rectangle; hide
        // walks it in the same order and put_char drops them again.
        saved_.push_back(on ? screen().cells[r][c] : Cell{});
      }
    }
    shown_ = true;
    shown_windows().push_back(this);
  }
  draw_frame();
  clear();
  make_current();
}

void Window::hide() {
  if (!shown_)
    return;
  size_t i = 0;
  for (int r = top_; r <= bottom_; ++r) {
    for (int c = left_; c <= right_; ++c, ++i) {
      if (i < saved_.size())
        put_char(r, c, saved_[i].ch, saved_[i].attr);
    }
  }
  saved_.clear();
  shown_ = false;
  forget(this);
}

void Window::leave_on_screen() {
  saved_.clear();
  shown_ = false;
  forget(this);
}

void Window::clear() {
  fill(top_ + frame_, left_ + frame_, bottom_ - frame_, right_ - frame_, ' ', textAttr_);
}

void Window::draw_frame() {
  if (frame_ == 0)
    return;
  const unsigned char* b = border_.ch;
  for (int c = left_ + 1; c < right_; ++c) {
    put_char(top_, c, b[0], borderAttr_);
    put_char(bottom_, c, b[1], borderAttr_);
  }
  for (int r = top_ + 1; r < bottom_; ++r) {
    put_char(r, left_, b[2], borderAttr_);
    put_char(r, right_, b[3], borderAttr_);
  }
  put_char(top_, left_, b[4], borderAttr_);
  put_char(top_, right_, b[5], borderAttr_);
  put_char(bottom_, left_, b[6], borderAttr_);
  put_char(bottom_, right_, b[7], borderAttr_);
  // Drawn after the border because it overwrites part of the top line. With 10 columns inside, a
  // title of 5 starts 2 columns after the corner.
  if (!title_.empty()) {
    // Centred between the corners, never over them.
    int room = std::max(0, inner_width());
    std::string_view t(title_);
    if (static_cast<int>(t.size()) > room)
      t = t.substr(0, room);
    int col = left_ + 1 + (room - static_cast<int>(t.size())) / 2;
    put_text(top_, col, t, titleAttr_);
  }
}

// A negative column cuts the start of the text: "abcde" at -2 shows "cde" from column 0. Positions
// still count the characters cut off.
void Window::put_inside(int row, int col, std::string_view text, unsigned char attr) {
  int w = inner_width();
  if (row < 0 || row >= inner_height())
    return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= w)
      break;
    if (c >= 0) {
      put_char(top_ + frame_ + row, left_ + frame_ + c, static_cast<unsigned char>(text[i]), attr);
    }
  }
}

void Window::write(int row, int col, std::string_view text) {
  put_inside(row, col, text, textAttr_);
}

void Window::write(int row, int col, std::string_view text, unsigned char attr) {
  put_inside(row, col, text, attr);
}

void Window::write_centered(int row, std::string_view text) {
  int col = (inner_width() - static_cast<int>(text.size())) / 2;
  // Text wider than the window would get a negative column; starting at 0 keeps its beginning and
  // cuts only the end.
  put_inside(row, std::max(0, col), text, textAttr_);
}

void Window::write_frame(int row, int col, std::string_view text, unsigned char attr) {
  // Limits are those of the whole rectangle, so this can write on the border, which put_inside
  // cannot reach.
  if (row < 0 || row > bottom_ - top_)
    return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c > right_ - left_)
      break;
    if (c >= 0)
      put_char(top_ + row, left_ + c, static_cast<unsigned char>(text[i]), attr);
  }
}

void Window::write_frame_centered(int row, std::string_view text, unsigned char attr) {
  int col = (right_ - left_ + 1 - static_cast<int>(text.size())) / 2;
  write_frame(row, std::max(0, col), text, attr);
}

void Window::set_cursor(int row, int col) {
  // Without the qualifier the name would find this method and call itself. The position is not
  // clipped.
  kit::set_cursor(top_ + frame_ + row, left_ + frame_ + col);
}

void Window::move_to(int top, int left, int bottom, int right) {
  // hide restores by the current rectangle, so moving a shown window would put the saved cells in
  // the wrong place.
  if (shown_)
    return;
  top_ = top;
  left_ = left;
  bottom_ = bottom;
  right_ = right;
}

void Window::make_current() {
  if (frame_ == 0) {
    currentWindow = nullptr;
    return;
  }
  currentWindow = this;
}

Window* Window::current() {
  // Never null: without a current window the caller gets the base window.
  return currentWindow ? currentWindow : &base_window();
}

Window& base_window() {
  // Allocated once and not destroyed, so it is still there while other statics are being torn
  // down.
  static Window* base = new Window{Window::Unframed{}};
  return *base;
}

}  // namespace kit
