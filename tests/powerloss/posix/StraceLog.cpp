// A small recursive reader of strace's argument syntax: values are read up to the comma or the
// bracket that ends them, so that a field, a comment or a flag expression inside never splits one.
#include "StraceLog.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

constexpr std::string_view kRemoved = "(deleted)";
constexpr long long kCurrentDirectory = -100;  // AT_FDCWD

class Reader {
 public:
  Reader(std::string_view text, std::string_view line) : text_(text), line_(line) {}

  [[nodiscard]] bool AtEnd() const { return position_ >= text_.size(); }
  [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
  [[nodiscard]] std::size_t Position() const { return position_; }

  void SkipSpaces() {
    for (;;) {
      while (!AtEnd() && Peek() == ' ') ++position_;
      if (text_.substr(position_).starts_with("/*")) {
        const std::size_t end = text_.find("*/", position_);
        position_ = end == std::string_view::npos ? text_.size() : end + 2;
        continue;
      }
      return;
    }
  }

  void Expect(char c) {
    SkipSpaces();
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++position_;
  }

  // Values up to `close`, separated by commas.
  std::vector<TraceValue> List(char close) {
    std::vector<TraceValue> values;
    SkipSpaces();
    if (Peek() == close) {
      ++position_;
      return values;
    }
    for (;;) {
      values.push_back(Value());
      SkipSpaces();
      if (Peek() == ',') {
        ++position_;
        continue;
      }
      if (Peek() == close) {
        ++position_;
        return values;
      }
      Fail(std::string("expected ',' or '") + close + "'");
    }
  }

  TraceValue Value() {
    SkipSpaces();
    TraceValue value;
    const std::size_t start = position_;
    // "name=value" in a structure.
    std::size_t name = position_;
    while (name < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[name])) != 0 || text_[name] == '_')) {
      ++name;
    }
    if (name > position_ && name < text_.size() && text_[name] == '=') {
      value.field = std::string(text_.substr(position_, name - position_));
      position_ = name + 1;
    }
    const char first = Peek();
    if (first == '"') {
      value.kind = TraceValue::Kind::kString;
      value.bytes = String();
      if (text_.substr(position_).starts_with("...")) {
        value.cut = true;
        position_ += 3;
      }
    } else if (first == '[') {
      ++position_;
      value.kind = TraceValue::Kind::kArray;
      value.items = List(']');
    } else if (first == '{') {
      ++position_;
      value.kind = TraceValue::Kind::kStruct;
      value.items = List('}');
    } else {
      Word(value);
    }
    // Whatever follows up to the value's end ("0x3 /* ... */", "x|y") is part of it.
    SkipSpaces();
    while (!AtEnd() && Peek() != ',' && Peek() != ')' && Peek() != ']' && Peek() != '}') {
      const std::size_t before = position_;
      SkipWordCharacters();
      SkipSpaces();
      if (position_ == before) ++position_;
    }
    value.text = std::string(text_.substr(start, position_ - start));
    return value;
  }

  // A number or a word alone, with its descriptor path, and nothing after it: a call's result.
  TraceValue Result() {
    SkipSpaces();
    TraceValue value;
    const std::size_t start = position_;
    Word(value);
    value.text = std::string(text_.substr(start, position_ - start));
    return value;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("strace line not understood (" + what + " at column " +
                             std::to_string(position_) + "): " + std::string(line_));
  }

 private:
  // A number, a name or an expression, with its descriptor path: "7</tmp/x>", "-100</w>",
  // "AT_FDCWD", "0x80000", "NULL", "makedev(0x1, 0x3)".
  void Word(TraceValue& value) {
    const std::size_t start = position_;
    SkipWordCharacters();
    const std::string word(text_.substr(start, position_ - start));
    if (word.empty()) Fail("expected a value");
    char* end = nullptr;
    const long long number = std::strtoll(word.c_str(), &end, 0);
    if (end != nullptr && *end == '\0') {
      value.kind = TraceValue::Kind::kNumber;
      value.number = number;
    } else if (word == "AT_FDCWD") {  // as strace shows it without -X raw
      value.kind = TraceValue::Kind::kNumber;
      value.number = kCurrentDirectory;
    }
    if (Peek() == '<') value.path = Annotation();
  }

  // "<path>": up to the '>' that ends the value, so that a '>' inside ("->" of a socket) stays.
  std::string Annotation() {
    const std::size_t start = ++position_;
    for (std::size_t at = start; at < text_.size(); ++at) {
      if (text_[at] != '>') continue;
      const char next = at + 1 < text_.size() ? text_[at + 1] : '\0';
      const bool removed = text_.substr(at + 1).starts_with(kRemoved);
      if (next == '\0' || next == ',' || next == ')' || next == ']' || next == '}' || next == ' ' ||
          removed) {
        // A file removed while open: "<path>(deleted)".
        position_ = at + 1 + (removed ? kRemoved.size() : 0);
        return std::string(text_.substr(start, at - start));
      }
    }
    Fail("unterminated descriptor path");
  }

  // Up to the end of one word at the outer level; brackets inside ("~[9 13]", "makedev(1, 3)")
  // are part of it.
  void SkipWordCharacters() {
    int depth = 0;
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '"') {
        (void)String();
        continue;
      }
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') {
        if (depth == 0) return;
        --depth;
      }
      if (depth == 0 && (c == ',' || c == ' ' || c == '<')) return;
      ++position_;
    }
  }

  // A C string as strace escapes it: \n \r \t \v \f \" \\, octal \ooo, hex \xhh.
  std::string String() {
    ++position_;  // the opening quote
    std::string bytes;
    while (!AtEnd() && Peek() != '"') {
      char c = text_[position_++];
      if (c != '\\') {
        bytes += c;
        continue;
      }
      if (AtEnd()) Fail("escape at the end");
      c = text_[position_++];
      static const std::map<char, char> kSimple = {{'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                                                   {'v', '\v'},  {'f', '\f'}, {'"', '"'},
                                                   {'\\', '\\'}, {'a', '\a'}, {'b', '\b'}};
      if (const auto simple = kSimple.find(c); simple != kSimple.end()) {
        bytes += simple->second;
      } else if (c == 'x') {
        int value = 0;
        for (int digits = 0; digits < 2 && std::isxdigit(static_cast<unsigned char>(Peek())) != 0;
             ++digits) {
          value = value * 16 + std::stoi(std::string(1, text_[position_++]), nullptr, 16);
        }
        bytes += static_cast<char>(value);
      } else if (c >= '0' && c <= '7') {
        int value = c - '0';
        for (int digits = 1; digits < 3 && Peek() >= '0' && Peek() <= '7'; ++digits) {
          value = value * 8 + (text_[position_++] - '0');
        }
        bytes += static_cast<char>(value);
      } else {
        Fail(std::string("unknown escape \\") + c);
      }
    }
    if (AtEnd()) Fail("unterminated string");
    ++position_;  // the closing quote
    return bytes;
  }

  std::string_view text_;
  std::string_view line_;
  std::size_t position_ = 0;
};

// "PID  rest" -> PID and rest; lines without a process number (strace without -f) are process 0.
std::pair<int, std::string_view> SplitPid(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) {
    ++digits;
  }
  if (digits == 0 || digits == line.size() || line[digits] != ' ') return {0, line};
  const int pid = std::stoi(std::string(line.substr(0, digits)));
  std::string_view rest = line.substr(digits);
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  return {pid, rest};
}

void ReadResult(std::string_view rest, TracedCall& call) {
  Reader reader(rest, call.line);
  reader.SkipSpaces();
  if (reader.Peek() != '=') reader.Fail("expected '=' after the arguments");
  rest.remove_prefix(reader.Position() + 1);
  while (rest.starts_with(' ')) rest.remove_prefix(1);
  if (rest.starts_with('?')) return;  // never returned
  call.finished = true;
  Reader value(rest, call.line);
  const TraceValue result = value.Result();
  call.result = result.number;
  call.resultPath = result.path;
  std::string_view after = rest.substr(value.Position());
  while (after.starts_with(' ')) after.remove_prefix(1);
  if (call.result < 0 && !after.empty() && std::isupper(static_cast<unsigned char>(after[0]))) {
    call.error = std::string(after.substr(0, after.find(' ')));
  }
}

}  // namespace

std::optional<TracedCall> ParseTraceLine(std::string_view line) {
  const auto [pid, rest] = SplitPid(line);
  if (rest.starts_with("---") || rest.starts_with("+++") || rest.starts_with("<...") ||
      rest.empty()) {
    return std::nullopt;
  }
  const std::size_t open = rest.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  TracedCall call;
  call.pid = pid;
  call.line = std::string(line);
  call.name = std::string(rest.substr(0, open));
  for (const char c : call.name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return std::nullopt;
  }
  Reader reader(rest.substr(open + 1), line);
  call.arguments = reader.List(')');
  ReadResult(rest.substr(open + 1 + reader.Position()), call);
  return call;
}

std::vector<TracedCall> ParseTrace(std::string_view output, std::string_view directory) {
  constexpr std::string_view kUnfinished = " <unfinished ...>";
  std::vector<TracedCall> calls;
  std::map<int, std::string> started;  // pid -> the first part of a split call
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    std::string_view line = output.substr(start, end - start);
    start = end + 1;
    const auto [pid, rest] = SplitPid(line);
    if (line.ends_with(kUnfinished)) {
      started[pid] = std::string(line.substr(0, line.size() - kUnfinished.size()));
      continue;
    }
    std::string joined;
    if (rest.starts_with("<... ")) {
      const std::size_t resumed = rest.find(" resumed>");
      const auto first = started.find(pid);
      if (resumed == std::string_view::npos || first == started.end()) continue;
      joined = first->second + std::string(rest.substr(resumed + 9));
      started.erase(first);
      line = joined;
    }
    try {
      if (std::optional<TracedCall> call = ParseTraceLine(line)) calls.push_back(std::move(*call));
    } catch (const std::runtime_error&) {
      // A call of a syntax this reader does not know is no matter while it is not on the
      // directory.
      if (directory.empty() || line.find(directory) != std::string_view::npos) throw;
    }
  }
  // A call still unfinished when the process died never returned.
  for (const auto& [pid, first] : started) {
    if (std::optional<TracedCall> call = ParseTraceLine(first + ") = ?")) {
      calls.push_back(std::move(*call));
    }
  }
  return calls;
}
