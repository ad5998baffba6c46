// Bordered text windows over a rectangle of the screen, each with the save
// buffer of what lies under it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/screen.h"

namespace kit {

// Eight border characters in CP437: top, bottom, left, right, then the
// corners top-left, top-right, bottom-left, bottom-right.
struct Border {
  unsigned char ch[8];
};
// ═ ═ ║ ║ ╔ ╗ ╚ ╝
extern const Border kDoubleBorder;
extern const Border kNoBorder;  // eight blanks

class Window {
 public:
  // The rectangle includes the border.
  Window(int top, int left, int bottom, int right);
  ~Window();  // hides the window when it is shown
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void set_border(const Border& border, unsigned char attr);
  void set_text_attr(unsigned char attr) { textAttr_ = attr; }
  unsigned char text_attr() const { return textAttr_; }
  // Centred in the top border.
  void set_title(std::string_view title, unsigned char attr);

  // Saves the screen under the rectangle, draws border and title, clears the
  // inside with the text attribute, and makes the window current.
  void show();
  // Puts the saved screen back.
  void hide();
  // Frees the window but leaves its drawing on the screen: the screen under
  // it is not put back.
  void leave_on_screen();
  bool shown() const { return shown_; }
  // Clears the inside with the text attribute.
  void clear();

  // Inside coordinates: row 0 is the row under the top border, column 0 the
  // column after the left border. Text is clipped to the inside.
  void write(int row, int col, std::string_view text);
  void write(int row, int col, std::string_view text, unsigned char attr);
  // Centred on an inside row: starts (inside width - length) / 2.
  void write_centered(int row, std::string_view text);
  // Corner coordinates (row 0 is the top border line), clipped to the window.
  void write_frame(int row, int col, std::string_view text, unsigned char attr);
  void write_frame_centered(int row, std::string_view text, unsigned char attr);

  // Cursor at inside coordinates.
  void set_cursor(int row, int col);

  int top() const { return top_; }
  int left() const { return left_; }
  int bottom() const { return bottom_; }
  int right() const { return right_; }
  int inner_width() const { return right_ - left_ + 1 - 2 * frame_; }
  int inner_height() const { return bottom_ - top_ + 1 - 2 * frame_; }
  // Moves the rectangle (only while hidden).
  void move_to(int top, int left, int bottom, int right);

  void make_current();
  static Window* current();

 private:
  friend Window& base_window();
  struct Unframed {};
  Window(Unframed);
  void draw_frame();
  void put_inside(int row, int col, std::string_view text, unsigned char attr);

  int top_, left_, bottom_, right_;
  Border border_;
  unsigned char borderAttr_ = 7;
  unsigned char textAttr_ = 7;
  std::string title_;
  unsigned char titleAttr_ = 15;
  bool shown_ = false;
  int frame_ = 1;  // the border's thickness: 0 for the base window
  std::vector<Cell> saved_;
};

// The whole screen without a border; current when no other window is.
Window& base_window();

}  // namespace kit
