// Texts are built in place and in the order they are read: one call appends a
// sentence's pieces as they stand in it, so a sentence in the code reads like the
// sentence it writes.
//
//   Append(text, "of ", 3 * points, " extra points.");
//   Append(text, Counted{guards, kGuard}, " are off duty");
//   Append(text, Group{others, "A priest is fighting another priest.",
//                      "A priest is fighting with ", " other priests."});
//
// Nothing here allocates but the text's own growth, whose storage outlives the click.
#pragma once

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace quendrel {

// A word or fragment in its one and its many form ("guard", "guards"). A fragment that
// reads the same either way is written once.
//
// Held as two pointers and two 16-bit sizes rather than two string_views: the tables'
// rows hold one or more each, and the sizes' upper bytes were zeros in every one of them.
class Forms {
 public:
  constexpr Forms() = default;
  constexpr Forms(std::string_view both) : Forms(both, both) {}         // NOLINT: same in both
  constexpr Forms(const char* both) : Forms(std::string_view(both)) {}  // NOLINT: a literal
  constexpr Forms(std::string_view one, std::string_view many)
      : one_(one.data()), many_(many.data()), oneSize_(SizeOf(one)), manySize_(SizeOf(many)) {}

  constexpr std::string_view One() const { return {one_, oneSize_}; }
  constexpr std::string_view Many() const { return {many_, manySize_}; }

  constexpr std::string_view For(int count) const { return count == 1 ? One() : Many(); }
  // The same for a text that knows only whether it tells of many (a plural flag).
  constexpr std::string_view ForMany(bool many) const { return many ? Many() : One(); }

 private:
  // In a table, which is built at compile time, a longer text is a compile error.
  static constexpr std::uint16_t SizeOf(std::string_view text) {
    if (text.size() > 0xFFFF) throw std::length_error("a form's text is over 65535 bytes");
    return static_cast<std::uint16_t>(text.size());
  }

  const char* one_ = nullptr;
  const char* many_ = nullptr;
  std::uint16_t oneSize_ = 0;
  std::uint16_t manySize_ = 0;
};

// "1 guard", "3 guards": the count and the form that agrees with it.
struct Counted {
  int count;
  Forms noun;
};

// How the tables tell a group: one alone by a text of its own, several by an opener,
// the count and a tail: "A priest is fighting another priest.", "A priest is fighting
// with 3 other priests.".
struct Group {
  int count;
  std::string_view one;     // the whole text for one
  std::string_view opener;  // before the count of several
  std::string_view tail;    // after the count of several, with its own leading space
};

// The plain way to tell a group of a noun: one by its singular and no number ("guard"),
// several by the count, a space and the plural ("3 guards").
struct GroupOf {
  int count;
  Forms noun;
};

// The integer types a text writes as numbers: all but bool and the character types,
// which read as something else.
template <typename Number>
concept Integer =
    std::integral<Number> && !std::same_as<Number, bool> && !std::same_as<Number, char> &&
    !std::same_as<Number, wchar_t> && !std::same_as<Number, char8_t> &&
    !std::same_as<Number, char16_t> && !std::same_as<Number, char32_t>;

void AppendSigned(std::string& text, long long number);
void AppendUnsigned(std::string& text, unsigned long long number);

// Appends `number` in decimal, with no leading zeros or spaces, whatever its width.
template <Integer Number>
void AppendNumber(std::string& text, Number number) {
  if constexpr (std::is_signed_v<Number>) {
    AppendSigned(text, number);
  } else {
    AppendUnsigned(text, number);
  }
}

inline void AppendPiece(std::string& text, std::string_view piece) { text.append(piece); }
inline void AppendPiece(std::string& text, char piece) { text.push_back(piece); }
template <Integer Number>
void AppendPiece(std::string& text, Number number) {
  AppendNumber(text, number);
}
void AppendPiece(std::string& text, const Counted& counted);
void AppendPiece(std::string& text, const Group& group);
void AppendPiece(std::string& text, const GroupOf& group);

// Appends each piece in turn: string views (and literals), characters, integers, a
// counted noun, a group.
template <typename... Pieces>
void Append(std::string& text, const Pieces&... pieces) {
  (AppendPiece(text, pieces), ...);
}

}  // namespace quendrel
