#pragma once

#include <string>
#include <string_view>

#include "quill/output_file.h"

namespace quill {

// A sink that keeps every byte written to it, for tests.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_ += bytes; }
  void Finish() override { finished_ = true; }

  const std::string& bytes() const { return bytes_; }
  bool finished() const { return finished_; }

 private:
  std::string bytes_;
  bool finished_ = false;
};

}  // namespace quill
