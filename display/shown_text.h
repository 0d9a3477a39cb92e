#pragma once
#include <atomic>
#include <memory>
#include <mutex>

#include "display/field_display.h"
#include "native/field_text.h"

namespace varnelo {

// What a field shows, as one value: its bytes and the index of their places
// in the shown text, made from those bytes when first asked for (on any
// thread) and gone with them. A new text is a new value, so no index can
// outlive the text it was made from.
class ShownText {
 public:
  explicit ShownText(std::shared_ptr<const FieldText> bytes) : bytes_(std::move(bytes)) {}
  explicit ShownText(FieldText bytes) : bytes_(std::make_shared<const FieldText>(std::move(bytes))) {}
  // The same bytes in a newer copy, with the index made of the older one if
  // there is one already: so that the older copy can go, and nothing is
  // walked again.
  ShownText(std::shared_ptr<const FieldText> bytes, const ShownText& same) : bytes_(std::move(bytes)) {
    if (same.indexed_.load(std::memory_order_acquire)) {
      index_ = std::make_unique<const DisplayIndex>(*same.index_, *bytes_);
      std::call_once(indexOnce_, [] {});
      indexed_.store(true, std::memory_order_release);
    }
  }
  ShownText(const ShownText&) = delete;
  ShownText& operator=(const ShownText&) = delete;

  const FieldText& bytes() const { return *bytes_; }
  const std::shared_ptr<const FieldText>& sharedBytes() const { return bytes_; }
  const DisplayIndex& index() const {
    std::call_once(indexOnce_, [this] {
      index_ = std::make_unique<const DisplayIndex>(*bytes_);
      indexed_.store(true, std::memory_order_release);
    });
    return *index_;
  }

 private:
  const std::shared_ptr<const FieldText> bytes_;
  mutable std::once_flag indexOnce_;
  mutable std::atomic<bool> indexed_ = false;
  mutable std::unique_ptr<const DisplayIndex> index_;
};

}  // namespace varnelo
