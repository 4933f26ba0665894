/*
 * Turns JSON text into a stream of events without building a tree, and writes doubles back as
 * short decimals. Parse runs a loop over the text that keeps its open containers in a fixed array.
 * It reads strings into one reused buffer and sends integers that fit 64 bits as integers, other
 * numbers as doubles. Those doubles are rounded exactly by long division on big whole numbers. A
 * syntax error, or an event handler that answers false, ends the parse with false, after earlier
 * events have already gone out. AppendFloat works apart from the parser: it finds digits with
 * 64-bit arithmetic and a table of powers of ten, then places the decimal point.
 */
#include "evening/json.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace quendrel::json {

// Gives the length in bytes of the multi-byte character at `at`, or 0 where it is malformed or cut
// off by `end`. An ASCII byte also gives 0, so the caller deals with those first. `at` must be
// before `end`, since its byte is read at once.
std::size_t Utf8Length(const char* at, const char* end) {
  const auto byte = static_cast<unsigned char>(*at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    length = 2;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    length = 3;
    // Only the second byte has a narrower range. After E0 a lower one would be an overlong form,
    // and after ED a higher one would be a surrogate (U+D800 to U+DFFF).
    if (byte == 0xE0) low = 0xA0;
    if (byte == 0xED) high = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    length = 4;
    // After F0 a lower second byte would be overlong; after F4 a higher one would pass U+10FFFF.
    if (byte == 0xF0) low = 0x90;
    if (byte == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - at) < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(at[k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Writes a code point as UTF-8. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2, 0x80 |
// 0x2C, so E2 82 AC. Surrogates are not checked here; Escape turns them away or joins them first.
void AppendCodePoint(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A natural number in 32-bit limbs, the least significant first: as much of one as reading
// a decimal number exactly needs.
class Big {
 public:
  // The product of two 32-bit numbers plus a 32-bit carry fits in 64 bits, so no step overflows.
  // Zero is the empty vector: adding 0 to it leaves it empty, and a first nonzero digit arrives as
  // the carry.
  void MultiplyAdd(std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32u;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  void MultiplyByPowerOfTen(std::int64_t n) {
    // 10^9 is the largest power of ten that fits a limb. For n = 20 this multiplies twice by 10^9
    // and then once by 100.
    for (; n >= 9; n -= 9) MultiplyAdd(1000000000, 0);
    std::uint32_t factor = 1;
    for (; n > 0; --n) factor *= 10;
    MultiplyAdd(factor, 0);
  }
  void ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const auto part = static_cast<unsigned>(bits % 32);
    // Whole limbs and the remaining bits are shifted apart, because shifting a 32-bit limb by 32,
    // as `part` of 0 would, is undefined. A shift of 70 is 6 bits and then two zero limbs put in
    // at the low end.
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32u - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }
  // Goes from the top limb down, so that the bit leaving one limb enters the top of the next. The
  // lowest bit of the number is lost.
  void HalveDown() {
    std::uint32_t carry = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint32_t next = limbs_[i] << 31u;
      limbs_[i] = (limbs_[i] >> 1u) | carry;
      carry = next;
    }
    Trim();
  }
  std::int64_t Bits() const {
    if (limbs_.empty()) return 0;
    std::int64_t bits = static_cast<std::int64_t>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1u) ++bits;
    return bits;
  }
  bool IsZero() const { return limbs_.empty(); }
  // Comparing sizes first is right only while the top limb is not 0, which is why the operations
  // that shrink a number end in Trim.
  bool AtLeast(const Big& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() > other.limbs_.size();
    for (std::size_t i = limbs_.size(); i-- > 0;)
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    return true;
  }
  void Subtract(const Big& other) {  // other is at most this
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow;
      if (i < other.limbs_.size()) difference -= other.limbs_[i];
      borrow = difference < 0 ? 1 : 0;
      // A negative difference borrows 2^32 from the next limb up. The final borrow is 0 as long as
      // `other` is not the larger.
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// A number of the JSON grammar as the double nearest it, ties to even, as strtod reads it
// (which, with its long double arithmetic, was 11.8 KB of wasm): its digits as a whole
// number over or times a power of ten, divided exactly down to 64 bits and a bit for
// whatever is left. False where it is too large for a double; too small is zero.
bool ToDouble(std::string_view text, double& out) {
  const bool negative = !text.empty() && text.front() == '-';
  // Past 800 significant digits only whether any is not 0 decides: a number halfway
  // between two doubles has fewer.
  constexpr int kMaxDigits = 800;
  Big digits;
  int kept = 0;
  bool dropped = false;  // a digit past them that is not 0
  bool fraction = false;
  std::int64_t exponent = 0;  // digits * 10^exponent
  std::size_t at = negative ? 1 : 0;
  for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
    const char c = text[at];
    if (c == '.') {
      fraction = true;
      continue;
    }
    // Counted before the zero test below, so that zeros right after the point still move the
    // exponent: 0.05 gives digits 5, exponent -2.
    if (fraction) --exponent;
    if (kept == 0 && c == '0') continue;
    if (kept < kMaxDigits) {
      digits.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
      ++kept;
    } else {
      dropped = dropped || c != '0';
      // A digit left out makes the number ten times shorter, so the exponent makes up for it;
      // after the point this cancels the step down above.
      ++exponent;
    }
  }
  if (dropped) {  // a last digit that stands for the rest, between the digits kept and one up
    digits.MultiplyAdd(10, 1);
    ++kept;
    --exponent;
  }
  if (at < text.size()) {
    ++at;
    const bool down = text[at] == '-';
    if (text[at] == '+' || text[at] == '-') ++at;
    std::int64_t written = 0;
    for (; at < text.size(); ++at)
      if (written < 1000000000000) written = written * 10 + (text[at] - '0');
    exponent += down ? -written : written;
  }
  // Set before the early returns, so that a zero or a value too small for a double keeps its sign:
  // -1e-400 gives -0.0.
  out = negative ? -0.0 : 0.0;
  if (digits.IsZero()) return true;
  const std::int64_t magnitude = exponent + kept;  // 10^(magnitude-1) <= value < 10^magnitude
  // The largest double is below 10^309, and half the smallest is above 10^-324, so both tests
  // decide without rounding. They also bound the exponent, as at most 801 digits are kept, and so
  // the size of the powers of ten below.
  if (magnitude > 310) return false;
  if (magnitude < -330) return true;
  // value = over / under, scaled by 2^-shift so that over / under has 64 bits.
  Big& over = digits;
  Big under;
  under.MultiplyAdd(1, 1);
  if (exponent >= 0) {
    over.MultiplyByPowerOfTen(exponent);
  } else {
    under.MultiplyByPowerOfTen(-exponent);
  }
  // Makes `over` 64 bits longer than `under`, which puts the quotient between 2^63 and 2^65. Where
  // it reaches 2^64, the doubling of `under` below brings it back to exactly 64 bits. For "1" the
  // shift is 64 and the quotient 2^64, so `under` becomes 2 and the shift 63.
  std::int64_t shift = 64 - (over.Bits() - under.Bits());
  if (shift > 0) {
    over.ShiftLeft(shift);
  } else {
    under.ShiftLeft(-shift);
  }
  Big top = under;
  top.ShiftLeft(64);
  if (over.AtLeast(top)) {
    under.ShiftLeft(1);
    --shift;
  }
  std::uint64_t quotient = 0;
  // Long division in binary: `under` starts at 2^63 times its value and is halved after each bit.
  // The last halving may drop a bit, but `under` is not used after it. What remains in `over` is
  // the remainder.
  under.ShiftLeft(63);
  for (int bit = 63; bit >= 0; --bit) {
    if (over.AtLeast(under)) {
      over.Subtract(under);
      quotient |= std::uint64_t{1} << static_cast<unsigned>(bit);
    }
    under.HalveDown();
  }
  const bool rest = !over.IsZero();
  // value = (quotient + rest) * 2^-shift, quotient of 64 bits: 53 of them kept, fewer
  // where it is subnormal.
  const std::int64_t lead = 63 - shift;  // the exponent of its first bit
  if (lead > 1023) return false;
  // A subnormal loses one bit for each power of two below 2^-1022: a lead of -1074 keeps 1 bit. At
  // -1075 none is kept, yet rounding can still give the smallest double; below that the result is
  // zero.
  const std::int64_t keep = lead >= -1022 ? 53 : 53 - (-1022 - lead);
  if (keep < 0) return true;
  const auto drop = static_cast<unsigned>(64 - keep);
  // Shifting a 64-bit number by 64 is undefined, so a drop of 64 is handled apart, here and for
  // `low`.
  const std::uint64_t mantissa = drop == 64 ? 0 : quotient >> drop;
  const std::uint64_t low = drop == 64 ? quotient : quotient & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  // Rounds up above half, and at exactly half only if the division left a remainder or the
  // mantissa is odd.
  const bool up = low > half || (low == half && (rest || (mantissa & 1) != 0));
  // Rounding up may carry the mantissa to 2^53, which a double still holds exactly. At the top of
  // the range that carry makes ldexp return infinity, refused on the next line.
  const double value =
      std::ldexp(static_cast<double>(mantissa + (up ? 1 : 0)), static_cast<int>(drop - shift));
  if (!std::isfinite(value)) return false;
  out = negative ? -value : value;
  return true;
}

// Walks the text once between at_ and end_, which point into the caller's text, so that text must
// outlive the parser. A method that returns false may leave at_ anywhere, as the parse is then
// given up.
class Parser {
 public:
  Parser(std::string_view text, Events& events)
      : at_(text.data()), end_(text.data() + text.size()), events_(events) {}

  bool Run();

 private:
  void Space() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }
  bool Take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::memcmp(at_, word.data(), word.size()) != 0)
      return false;
    at_ += word.size();
    return true;
  }
  bool Key();
  bool Scalar();
  bool String();
  bool Escape();
  bool Hex4(std::uint32_t& code);
  bool Number();

  const char* at_;
  const char* end_;
  Events& events_;
  std::string text_;  // the string being read, handed to the events
};

// Alternates between expecting a value and expecting what follows one. In {"a":[1]} the brace
// reads the key too, the bracket opens a second level, 1 is a scalar, and the two closers bring
// the depth back to 0.
bool Parser::Run() {
  // Skips a UTF-8 byte order mark at the start of the text.
  if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
  std::array<bool, kMaxDepth> inObject{};  // the containers open, innermost last
  std::size_t depth = 0;
  bool value = true;  // a value comes next, else what follows one
  for (;;) {
    Space();
    if (value) {
      if (at_ == end_) return false;
      const char c = *at_;
      if (c == '{' || c == '[') {
        // Nesting is held in this array and not in recursion, so deep input meets this bound and
        // does not use up the call stack.
        if (depth == kMaxDepth) return false;
        ++at_;
        const bool object = c == '{';
        inObject[depth++] = object;
        if (!(object ? events_.start_object() : events_.start_array())) return false;
        Space();
        // An empty container must be closed here: once the loop expects a value a closer is no
        // longer accepted, which is also what refuses [1,].
        if (Take(object ? '}' : ']')) {
          --depth;
          if (!(object ? events_.end_object() : events_.end_array())) return false;
          value = false;
        } else if (object && !Key()) {
          return false;
        }
        continue;
      }
      if (!Scalar()) return false;
      value = false;
      continue;
    }
    // The outermost value is complete, and only white space may have followed it: "1 2" is
    // refused.
    if (depth == 0) return at_ == end_;
    const bool object = inObject[depth - 1];
    if (Take(',')) {
      if (object && !Key()) return false;
      value = true;
    } else if (Take(object ? '}' : ']')) {
      --depth;
      if (!(object ? events_.end_object() : events_.end_array())) return false;
    } else {
      return false;
    }
  }
}

// A member's key and its colon; the value comes next.
bool Parser::Key() {
  Space();
  // The key is sent at once, because text_ is overwritten if the member's value is a string.
  if (at_ == end_ || *at_ != '"' || !String() || !events_.key(text_)) return false;
  Space();
  return Take(':');
}

// Needs at_ before end_, which Run has checked. A character that starts no value falls to Number,
// which refuses it.
bool Parser::Scalar() {
  switch (*at_) {
    case '"': return String() && events_.string(text_);
    case 't': return Word("true") && events_.boolean(true);
    case 'f': return Word("false") && events_.boolean(false);
    case 'n': return Word("null") && events_.null();
    default: return Number();
  }
}

// The string at the quote, into text_.
bool Parser::String() {
  ++at_;
  text_.clear();
  for (;;) {
    // Plain ASCII is copied in whole runs; the loop stops only at bytes that end the string, need
    // decoding or are not allowed.
    const char* run = at_;
    while (at_ != end_) {
      const auto byte = static_cast<unsigned char>(*at_);
      if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') break;
      ++at_;
    }
    text_.append(run, static_cast<std::size_t>(at_ - run));
    if (at_ == end_) return false;
    const auto byte = static_cast<unsigned char>(*at_);
    if (byte == '"') {
      ++at_;
      return true;
    }
    if (byte == '\\') {
      if (!Escape()) return false;
    } else if (byte >= 0x80) {
      const std::size_t length = Utf8Length(at_, end_);
      if (length == 0) return false;
      text_.append(at_, length);
      at_ += length;
    } else {
      return false;  // a control character
    }
  }
}

bool Parser::Hex4(std::uint32_t& code) {
  if (end_ - at_ < 4) return false;
  code = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexValue(*at_++);
    if (digit < 0) return false;
    code = code * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

// The escape at the backslash.
bool Parser::Escape() {
  ++at_;
  if (at_ == end_) return false;
  const char c = *at_++;
  switch (c) {
    case '"':
    case '\\':
    case '/': text_ += c; return true;
    case 'b': text_ += '\b'; return true;
    case 'f': text_ += '\f'; return true;
    case 'n': text_ += '\n'; return true;
    case 'r': text_ += '\r'; return true;
    case 't': text_ += '\t'; return true;
    case 'u': break;
    default: return false;
  }
  std::uint32_t code = 0;
  if (!Hex4(code)) return false;
  if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
  if (code >= 0xD800 && code <= 0xDBFF) {
    std::uint32_t low = 0;
    // A high surrogate must be followed at once by an escaped low one. D83D and DE00 give 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendCodePoint(text_, code);
  return true;
}

bool Parser::Number() {
  const char* start = at_;
  const bool negative = Take('-');
  if (at_ == end_ || !IsDigit(*at_)) return false;
  // A leading zero stands alone. For 012 the number 0 is sent, and Run then refuses the 1 that
  // follows.
  if (*at_ == '0') {
    ++at_;
  } else {
    while (at_ != end_ && IsDigit(*at_)) ++at_;
  }
  const char* digitsEnd = at_;
  bool real = false;
  if (Take('.')) {
    if (at_ == end_ || !IsDigit(*at_)) return false;
    while (at_ != end_ && IsDigit(*at_)) ++at_;
    real = true;
  }
  if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
    if (at_ == end_ || !IsDigit(*at_)) return false;
    while (at_ != end_ && IsDigit(*at_)) ++at_;
    real = true;
  }
  if (!real) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t whole = 0;
    bool fits = true;
    for (const char* d = start + (negative ? 1 : 0); d != digitsEnd && fits; ++d) {
      const auto digit = static_cast<std::uint64_t>(*d - '0');
      // Tests before multiplying whether whole * 10 + digit stays within 64 bits. A longer integer
      // is not an error: it falls through and is sent as a double.
      fits = whole <= (kMax - digit) / 10;
      whole = whole * 10 + digit;
    }
    // The largest magnitude a negative int64 holds is 2^63.
    if (fits && !negative) return events_.number_unsigned(whole);
    // The unsigned subtraction wraps, so that 2^63 becomes the smallest int64 without overflow. An
    // integer -0 is sent as 0, whereas -0.0 keeps its sign as a double.
    if (fits && whole <= (std::uint64_t{1} << 63))
      return events_.number_integer(whole == 0 ? 0 : static_cast<std::int64_t>(0 - whole));
  }
  double value = 0;
  if (!ToDouble(std::string_view(start, static_cast<std::size_t>(at_ - start)), value))
    return false;  // too large for a double
  return events_.number_float(value);
}

// Grisu2 (Loitsch, "Printing Floating-Point Numbers Quickly and Accurately with Integers",
// PLDI 2010), laid out as the JSON library the evening was read with before writes a double
// (its to_chars, MIT licence, after Loitsch's MIT reference code), so that a value quoted
// in a fact reads as it did.
struct DiyFp {  // f * 2^e
  std::uint64_t f = 0;
  int e = 0;
};

// Keeps the upper 64 bits of the 128-bit product, rounded, and adds 64 to the exponent for the
// half dropped. The result can be off by a little, which Grisu2 allows for.
DiyFp Multiply(DiyFp x, DiyFp y) {
  const std::uint64_t uLo = x.f & 0xFFFFFFFFu, uHi = x.f >> 32u;
  const std::uint64_t vLo = y.f & 0xFFFFFFFFu, vHi = y.f >> 32u;
  const std::uint64_t p0 = uLo * vLo, p1 = uLo * vHi, p2 = uHi * vLo, p3 = uHi * vHi;
  std::uint64_t q = (p0 >> 32u) + (p1 & 0xFFFFFFFFu) + (p2 & 0xFFFFFFFFu);
  q += std::uint64_t{1} << 31u;  // round, ties up
  return {p3 + (p2 >> 32u) + (p1 >> 32u) + (q >> 32u), x.e + y.e + 64};
}

// `f` must not be 0: the loop ends only when the top bit is set.
DiyFp Normalized(DiyFp x) {
  while ((x.f >> 63u) == 0) {
    x.f <<= 1u;
    x.e--;
  }
  return x;
}

struct CachedPower {  // f * 2^e ~= 10^k
  std::uint64_t f;
  int e;
  int k;
};

constexpr int kAlpha = -60;

CachedPower CachedPowerFor(int e) {
  static constexpr std::array<CachedPower, 79> kPowers{{
      {0xAB70FE17C79AC6CA, -1060, -300}, {0xFF77B1FCBEBCDC4F, -1034, -292},
      {0xBE5691EF416BD60C, -1007, -284}, {0x8DD01FAD907FFC3C, -980, -276},
      {0xD3515C2831559A83, -954, -268},  {0x9D71AC8FADA6C9B5, -927, -260},
      {0xEA9C227723EE8BCB, -901, -252},  {0xAECC49914078536D, -874, -244},
      {0x823C12795DB6CE57, -847, -236},  {0xC21094364DFB5637, -821, -228},
      {0x9096EA6F3848984F, -794, -220},  {0xD77485CB25823AC7, -768, -212},
      {0xA086CFCD97BF97F4, -741, -204},  {0xEF340A98172AACE5, -715, -196},
      {0xB23867FB2A35B28E, -688, -188},  {0x84C8D4DFD2C63F3B, -661, -180},
      {0xC5DD44271AD3CDBA, -635, -172},  {0x936B9FCEBB25C996, -608, -164},
      {0xDBAC6C247D62A584, -582, -156},  {0xA3AB66580D5FDAF6, -555, -148},
      {0xF3E2F893DEC3F126, -529, -140},  {0xB5B5ADA8AAFF80B8, -502, -132},
      {0x87625F056C7C4A8B, -475, -124},  {0xC9BCFF6034C13053, -449, -116},
      {0x964E858C91BA2655, -422, -108},  {0xDFF9772470297EBD, -396, -100},
      {0xA6DFBD9FB8E5B88F, -369, -92},   {0xF8A95FCF88747D94, -343, -84},
      {0xB94470938FA89BCF, -316, -76},   {0x8A08F0F8BF0F156B, -289, -68},
      {0xCDB02555653131B6, -263, -60},   {0x993FE2C6D07B7FAC, -236, -52},
      {0xE45C10C42A2B3B06, -210, -44},   {0xAA242499697392D3, -183, -36},
      {0xFD87B5F28300CA0E, -157, -28},   {0xBCE5086492111AEB, -130, -20},
      {0x8CBCCC096F5088CC, -103, -12},   {0xD1B71758E219652C, -77, -4},
      {0x9C40000000000000, -50, 4},      {0xE8D4A51000000000, -24, 12},
      {0xAD78EBC5AC620000, 3, 20},       {0x813F3978F8940984, 30, 28},
      {0xC097CE7BC90715B3, 56, 36},      {0x8F7E32CE7BEA5C70, 83, 44},
      {0xD5D238A4ABE98068, 109, 52},     {0x9F4F2726179A2245, 136, 60},
      {0xED63A231D4C4FB27, 162, 68},     {0xB0DE65388CC8ADA8, 189, 76},
      {0x83C7088E1AAB65DB, 216, 84},     {0xC45D1DF942711D9A, 242, 92},
      {0x924D692CA61BE758, 269, 100},    {0xDA01EE641A708DEA, 295, 108},
      {0xA26DA3999AEF774A, 322, 116},    {0xF209787BB47D6B85, 348, 124},
      {0xB454E4A179DD1877, 375, 132},    {0x865B86925B9BC5C2, 402, 140},
      {0xC83553C5C8965D3D, 428, 148},    {0x952AB45CFA97A0B3, 455, 156},
      {0xDE469FBD99A05FE3, 481, 164},    {0xA59BC234DB398C25, 508, 172},
      {0xF6C69A72A3989F5C, 534, 180},    {0xB7DCBF5354E9BECE, 561, 188},
      {0x88FCF317F22241E2, 588, 196},    {0xCC20CE9BD35C78A5, 614, 204},
      {0x98165AF37B2153DF, 641, 212},    {0xE2A0B5DC971F303A, 667, 220},
      {0xA8D9D1535CE3B396, 694, 228},    {0xFB9B7CD9A4A7443C, 720, 236},
      {0xBB764C4CA7A44410, 747, 244},    {0x8BAB8EEFB6409C1A, 774, 252},
      {0xD01FEF10A657842C, 800, 260},    {0x9B10A4E5E9913129, 827, 268},
      {0xE7109BFBA19C0C9D, 853, 276},    {0xAC2820D9623BF429, 880, 284},
      {0x80444B5E7AA7CF85, 907, 292},    {0xBF21E44003ACDD2D, 933, 300},
      {0x8E679C2F5E44FF8F, 960, 308},    {0xD433179D9C8CB841, 986, 316},
      {0x9E19DB92B4E31BA9, 1013, 324},
  }};
  // Picks the power that brings the product's exponent into -60 to -32. 78913 / 2^18 is about
  // log10(2), so k is that many bits as decimal digits, rounded up, and the table has one entry
  // for every 8. For the double 1.0, e is -63, f is 2, k is 1 and the index 38, which is 10^4.
  const int f = kAlpha - e - 1;
  const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
  const int index = (300 + k + 7) / 8;
  return kPowers[static_cast<std::size_t>(index)];
}

// Moves the last digit towards w while the number stays inside (M-, M+).
void Round(char* digits, int length, std::uint64_t dist, std::uint64_t delta, std::uint64_t rest,
           std::uint64_t tenK) {
  // Distances are measured down from M+: `rest` to the digits so far, `dist` to w, `delta` to M-.
  // A step down is taken only while the digits are above w, the step stays within `delta`, and it
  // lands nearer to w.
  while (rest < dist && delta - rest >= tenK &&
         (rest + tenK < dist || dist - rest > rest + tenK - dist)) {
    digits[length - 1]--;
    rest += tenK;
  }
}

// The digits of a number of (M-, M+) close to w, all three scaled so that -60 <= e <= -32.
void Digits(char* digits, int& length, int& exponent, DiyFp mMinus, DiyFp w, DiyFp mPlus) {
  std::uint64_t delta = mPlus.f - mMinus.f;
  std::uint64_t dist = mPlus.f - w.f;
  // Splits M+ at the binary point. A shift of at least 32 lets the whole part fit 32 bits, and one
  // of at most 60 leaves room to multiply the fraction by 10.
  const int shift = -mPlus.e;
  const std::uint64_t one = std::uint64_t{1} << shift;
  auto p1 = static_cast<std::uint32_t>(mPlus.f >> shift);
  std::uint64_t p2 = mPlus.f & (one - 1);
  std::uint32_t pow10 = 1;
  int n = 1;
  // Finds the largest power of ten not above p1. The bound on n comes first, since pow10 * 10
  // would overflow 32 bits at ten digits.
  while (n < 10 && p1 >= pow10 * 10) {
    pow10 *= 10;
    ++n;
  }
  while (n > 0) {
    digits[length++] = static_cast<char>('0' + p1 / pow10);
    p1 %= pow10;
    n--;
    const std::uint64_t rest = (std::uint64_t{p1} << shift) + p2;
    // What is still unwritten is less than the width of the interval, so the digits so far already
    // lie in it. The n places not written go into the exponent: stopping after 12 of 1234 adds 2.
    if (rest <= delta) {
      exponent += n;
      Round(digits, length, dist, delta, rest, std::uint64_t{pow10} << shift);
      return;
    }
    pow10 /= 10;
  }
  int m = 0;
  for (;;) {
    // For digits after the point the fraction and both distances grow tenfold together, so they
    // stay comparable; each digit lowers the exponent by one.
    p2 *= 10;
    digits[length++] = static_cast<char>('0' + (p2 >> shift));
    p2 &= one - 1;
    m++;
    delta *= 10;
    dist *= 10;
    if (p2 <= delta) break;
  }
  exponent -= m;
  Round(digits, length, dist, delta, p2, one);
}

// The digits of a finite positive double and where its decimal point goes:
// value = digits * 10^exponent.
void Grisu2(char* digits, int& length, int& exponent, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr int kBias = 1075;  // 1023 + 52
  constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
  const std::uint64_t biased = bits >> 52;
  const std::uint64_t fraction = bits & (kHidden - 1);
  // A subnormal has no hidden bit and shares the exponent of the smallest normal numbers.
  const DiyFp v = biased == 0 ? DiyFp{fraction, 1 - kBias}
                              : DiyFp{fraction + kHidden, static_cast<int>(biased) - kBias};
  // At a power of two the double below is only half as far away, so the lower bound is a quarter
  // unit down and not a half. With a biased exponent of 1 the spacing below is the same, so it
  // does not apply.
  const bool lowerCloser = fraction == 0 && biased > 1;
  const DiyFp plus = Normalized({2 * v.f + 1, v.e - 1});
  DiyFp minus = lowerCloser ? DiyFp{4 * v.f - 1, v.e - 2} : DiyFp{2 * v.f - 1, v.e - 1};
  // Brought to the exponent of `plus`, so that Digits can subtract the two directly.
  minus = {minus.f << (minus.e - plus.e), plus.e};
  const DiyFp w = Normalized(v);
  const CachedPower cached = CachedPowerFor(plus.e);
  const DiyFp c{cached.f, cached.e};
  const DiyFp scaledW = Multiply(w, c);
  const DiyFp scaledMinus = Multiply(minus, c);
  const DiyFp scaledPlus = Multiply(plus, c);
  exponent = -cached.k;
  // The interval is narrowed by one unit at each end to absorb the errors of the table and of
  // Multiply, so that the digits still read back as the same double.
  Digits(digits, length, exponent, {scaledMinus.f + 1, scaledMinus.e}, scaledW,
         {scaledPlus.f - 1, scaledPlus.e});
}

}  // namespace

// False does not mean that nothing was sent: the handler may already hold part of a text that
// turns out to be malformed.
bool Parse(std::string_view text, Events& events) { return Parser(text, events).Run(); }

void AppendFloat(std::string& out, double value) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // signbit also sees the sign of -0.0, which a comparison with 0 would miss.
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  // Zero must not reach Grisu2, where Normalized would never end.
  if (value == 0) {
    out += "0.0";
    return;
  }
  std::array<char, 24> digits{};
  int k = 0;  // digits
  int exponent = 0;
  Grisu2(digits.data(), k, exponent, value);
  const std::string_view all(digits.data(), static_cast<std::size_t>(k));
  // Digits 12345 with exponent -1 give k = 5 and n = 4, so 1234.5; with exponent 2, n is 7 and two
  // zeros are added.
  const int n = k + exponent;  // where the decimal point goes
  constexpr int kMinExp = -4, kMaxExp = 15;
  if (k <= n && n <= kMaxExp) {  // a whole number: 1234500.0
    out += all;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= kMaxExp) {  // 1234.5
    out += all.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += all.substr(static_cast<std::size_t>(n));
  } else if (kMinExp < n && n <= 0) {  // 0.0012345
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += all;
  } else {  // 1.2345e+20, 1e-05
    out += all[0];
    if (k > 1) {
      out += '.';
      out += all.substr(1);
    }
    int e = n - 1;
    out += e < 0 ? "e-" : "e+";
    e = e < 0 ? -e : e;
    // The exponent has at least two digits, and a third only from 100 on.
    if (e >= 100) out += static_cast<char>('0' + e / 100);
    out += static_cast<char>('0' + e / 10 % 10);
    out += static_cast<char>('0' + e % 10);
  }
}

}  // namespace quendrel::json
