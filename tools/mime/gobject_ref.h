// One reference to a GLib object (a GMime message, part or stream), given
// back when the holder goes.
#pragma once

#include <glib-object.h>

namespace mime {

template <class T>
class GRef {
 public:
  GRef() = default;
  // Takes over a reference the caller owns (a *_new or construct result).
  explicit GRef(T* object) : object_(object) {}
  ~GRef() { reset(); }
  GRef(const GRef&) = delete;
  GRef& operator=(const GRef&) = delete;
  GRef(GRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  GRef& operator=(GRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (object_)
      g_object_unref(object_);
    object_ = nullptr;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace mime
