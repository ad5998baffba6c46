// The common exit of the reader.
#include "frame/exit_reader.h"

#include "articles/article_list.h"
#include "groups/group_list.h"
#include "groups/group_table.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "platform/window.h"

void exit_reader(int status) {
  group_list().release();
  article_list().release();
  group_table().table().unlock();
  group_table().close();
  kit::base_window().make_current();
  kit::set_cursor(23, 0);
  // Restores the terminal and writes the last screen-log block.
  proc::end_process(status);
}
