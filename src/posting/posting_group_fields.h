// The header fields of a posting group record, as the header writer takes
// them.
#pragma once

#include "posting/group_header_fields.h"
#include "posting/posting_group.h"

inline GroupHeaderFields header_fields_of(const PostingGroup& record) {
  GroupHeaderFields fields;
  fields.dist = record.dist;
  for (int i = 0; i < 8; ++i) fields.ask[i] = record.ask[i];
  return fields;
}
