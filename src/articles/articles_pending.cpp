// Placeholders for article operations still being written; the owner deletes
// this file when they land.
#include "articles/article_line.h"
#include "articles/article_list.h"
#include "articles/article_view.h"
#include "articles/keyword_filter.h"
#include "articles/sort_mode.h"

// Starts at the read mark and so leaves out the article number in front of it. The text must end
// with a NUL, where the string stops.
std::string ArticleLine::shown() const { return std::string(text + kReadMark); }
void make_article_line(ArticleLine&, int32_t, const std::string&, const std::string&,
                       const std::string&) {}
std::string article_file_name(const ArticleLine&) { return ""; }
int compare_by_time(const ArticleLine&, const ArticleLine&) { return 0; }
int compare_by_subject(const ArticleLine&, const ArticleLine&, int) { return 0; }
int compare_by_thread(const ArticleLine&, const ArticleLine&, int) { return 0; }
// Leaves the lines in the order they have.
void sort_lines(ArticleLine*, int, int, int) {}
void choose_sort_mode() {}
KeywordFilter::KeywordFilter() {}
std::string KeywordFilter::keyword(int) const { return ""; }
void KeywordFilter::set_keyword(int, const std::string&) {}
void KeywordFilter::edit() {}
// Lets each subject pass, whatever the keywords are.
bool KeywordFilter::matches(const std::string&) const { return true; }
// Built on the first call and shared from then on, so a flag set through one call is seen by the
// next.
KeywordFilter& keyword_filter() {
  static KeywordFilter f;
  return f;
}
bool ArticleList::allocate(int) { return true; }
void ArticleList::release() {}
// Never reports kReady, the one value with which a caller goes on to show a page.
int ArticleList::build() { return kBackToGroups; }
void ArticleList::read_header(int32_t) {}
int ArticleList::fill_page(int, int) { return 0; }
int ArticleList::fill_filtered(int, int) { return 0; }
int ArticleList::run() { return 2; }
void ArticleList::choose(int) {}
void ArticleList::toggle_tag(int) {}
void ArticleList::show_status() {}
void ArticleList::show_help() {}
void ArticleList::view(int) {}
void ArticleList::resort(int) {}
// No range check: the caller keeps i from 0 to below the number of lines.
ArticleLine& ArticleList::line(int i) { return lines()[i]; }
// Views the storage of page_ as an array of lines. Pointers and references from here hold only as
// long as that storage stays in place.
ArticleLine* ArticleList::lines() { return reinterpret_cast<ArticleLine*>(page_.data()); }
ArticleList& article_list() {
  static ArticleList l;
  return l;
}
bool shows_whole_article(const HeaderKeywords&) { return true; }
void write_filtered_copy(const std::string&, const std::string&) {}
