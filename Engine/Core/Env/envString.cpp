/*
 * Implements the engine's UTF-16 string as a heap buffer held by a unique_ptr, with a separate
 * length and capacity, so "empty" and "owns no storage" are different states. Assign replaces the
 * whole contents and allocates exactly what it needs, while Reserve grows the buffer geometrically
 * for the append and insert paths. Conversions in from narrow, wide and UTF-16 text funnel into
 * these two helpers. The bottom half narrows strings to bytes and parses decimal numbers without
 * depending on the user's locale.
 */
#include "Engine/Core/Env/envString.h"

#include "Engine/Core/Env/envUtf.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// A null pointer counts as an empty text, so every constructor from a raw pointer accepts null.
template <typename Char> u32 TextLength(const Char* text) {
    u32 n = 0;
    if (text)
        while (text[n] != 0)
            ++n;
    return n;
}

} // namespace

envString::envString(const char* text) {
    *this = text;
}

envString::envString(const wchar_t* text) {
    *this = text;
}

// The UTF-16 text is taken unit for unit up to its first 0, with no check that surrogates pair up.
envString::envString(const char16_t* text) {
    Assign(text, TextLength(text));
}

// The copy gets a buffer of exactly the source's length; an empty source leaves this string with
// no storage, because Assign returns early while m_data is still null.
envString::envString(const envString& other) {
    Assign(other.GetData(), other.m_length);
}

// The moved-from string ends up with null data and zero length and capacity, the same as a
// default-constructed one.
envString::envString(envString&& other) noexcept
    : m_data(std::move(other.m_data)), m_length(other.m_length), m_capacity(other.m_capacity) {
    other.m_length = other.m_capacity = 0;
}

// Example: for a source of length 5, start 7 becomes 5 and the count becomes 0; start 2 with count
// 10 gives count 3. A source with null data always has length 0, so the count is already 0 and the
// null pointer is never read.
envString::envString(u32 start, u32 count, const envString& source) {
    start = std::min(start, source.m_length);
    count = std::min(count, source.m_length - start);
    Assign(source.GetData() ? source.GetData() + start : nullptr, count);
}

// Unlike the copy constructor, this reuses the current buffer when it is large enough, so the
// capacity can stay above the new length.
envString& envString::operator=(const envString& other) {
    if (this != &other) {
        m_length = 0;
        Assign(other.GetData(), other.m_length);
    }
    return *this;
}

envString& envString::operator=(envString&& other) noexcept {
    m_data = std::move(other.m_data);
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    other.m_length = other.m_capacity = 0;
    return *this;
}

// With the length set to 0, Reserve grows the buffer to exactly n units when the capacity falls
// short; an empty text leaves the buffer untouched.
envString& envString::operator=(const char* text) {
    // Each byte becomes one unit, zero-extended; no code page applies.
    const u32 n = TextLength(text);
    m_length = 0;
    Reserve(n);
    for (u32 i = 0; i < n; ++i)
        m_data[i] = static_cast<unsigned char>(text[i]);
    m_length = n;
    return *this;
}

envString& envString::operator=(const wchar_t* text) {
    // wchar_t holds UTF-32 here: code points above the BMP become surrogate pairs, values that are no
    // code point U+FFFD.
    m_length = 0;
    for (u32 i = 0, n = TextLength(text); i < n; ++i)
        envAppendUtf16(*this, static_cast<u32>(text[i]));
    return *this;
}

// Any old contents are discarded, not merged. A count of 0 keeps the existing buffer, if there is
// one, and only sets the length.
void envString::Assign(const char16_t* units, u32 count) {
    // A copy owns exactly the source's length; copying "nothing" keeps no storage.
    if (count == 0 && !m_data) {
        m_length = 0;
        return;
    }
    // The new buffer is not filled from the old one, since the whole contents are about to be
    // overwritten.
    if (count > m_capacity) {
        m_data = std::make_unique<char16_t[]>(count);
        m_capacity = count;
    }
    if (count)
        std::memcpy(m_data.get(), units, count * sizeof(char16_t));
    m_length = count;
}

// The new capacity is the length plus the larger of the length and the request, which roughly
// doubles the buffer for small appends. Example: length 10, capacity 10, adding 1 gives 20; length
// 3, adding 50 gives 53. Existing units are copied over.
void envString::Reserve(u32 added) {
    if (added == 0 || m_length + added <= m_capacity)
        return;
    const u32 capacity = m_length + std::max(m_length, added);
    auto data = std::make_unique<char16_t[]>(capacity);
    if (m_length)
        std::memcpy(data.get(), m_data.get(), m_length * sizeof(char16_t));
    m_data = std::move(data);
    m_capacity = capacity;
}

// Empty strings are equal whether or not they own storage, and the length check keeps memcmp away
// from null pointers.
bool envString::operator==(const envString& other) const {
    return m_length == other.m_length &&
           (m_length == 0 || std::memcmp(m_data.get(), other.m_data.get(), m_length * sizeof(char16_t)) == 0);
}

bool envString::operator<(const envString& other) const {
    // char16_t is unsigned, so this compares units as unsigned 16-bit values.
    const char16_t* a = m_data.get();
    const char16_t* b = other.m_data.get();
    // When one string is a prefix of the other, the shorter sorts first. Null data with a length
    // of 0 is an empty range and is never dereferenced.
    return std::lexicographical_compare(a, a + m_length, b, b + other.m_length);
}

bool envString::Contains(const envString& needle) const {
    // Both sides end at their first 0 unit, as a search on terminated text would.
    const std::u16string_view hay(GetData() ? GetData() : u"", m_length);
    const std::u16string_view pin(needle.GetData() ? needle.GetData() : u"", needle.m_length);
    // An empty needle, or one that starts with a 0 unit, is always found. Example: the haystack
    // "ab\0cd" does not contain "cd".
    return hay.substr(0, hay.find(u'\0')).find(pin.substr(0, pin.find(u'\0'))) != std::u16string_view::npos;
}

void envString::Append(const envString& other) {
    if (other.m_length == 0)
        return;
    // Reserve may replace m_data, so appending a string to itself would otherwise copy from a
    // freed buffer.
    const envString copy(other); // other may be *this
    Reserve(copy.m_length);
    std::memcpy(m_data.get() + m_length, copy.m_data.get(), copy.m_length * sizeof(char16_t));
    m_length += copy.m_length;
}

void envString::AppendChar(char16_t unit) {
    // Repeated appends grow the capacity 1, 2, 4, 8, and so on, because of the rule in Reserve.
    Reserve(1);
    m_data[m_length++] = unit;
}

void envString::InsertChar(u32 position, char16_t unit) {
    assert(position <= m_length && "envString::InsertChar position out of range");
    // With asserts off, a position past the end is clipped, so the unit is appended.
    position = std::min(position, m_length);
    Reserve(1);
    // memmove is used because the source and destination overlap when the tail shifts right by one
    // unit.
    std::memmove(m_data.get() + position + 1, m_data.get() + position,
                 (m_length - position) * sizeof(char16_t));
    m_data[position] = unit;
    ++m_length;
}

void envString::EraseChar(u32 position) {
    assert(position < m_length && "envString::EraseChar position out of range");
    // With asserts off, a position at or past the end does nothing.
    if (position >= m_length)
        return;
    std::memmove(m_data.get() + position, m_data.get() + position + 1,
                 (m_length - position - 1) * sizeof(char16_t));
    --m_length;
}

// Growing fills the new units with 0. Shrinking only lowers the length and keeps the buffer and
// its capacity.
void envString::Resize(u32 length) {
    if (length > m_length) {
        const u32 old = m_length;
        Reserve(length - old);
        std::fill(m_data.get() + old, m_data.get() + length, u'\0');
    }
    m_length = length;
}

// A string with no 0 unit keeps its length.
void envString::TruncateAtNull() {
    for (u32 i = 0; i < m_length; ++i)
        if (m_data[i] == 0) {
            m_length = i;
            return;
        }
}

// This conversion loses information: a unit above 0xFF keeps only its low byte, so U+20AC becomes
// byte 0xAC.
void envStringToNarrow(std::string& out, const envString& text) {
    out.resize(text.GetLength());
    for (u32 i = 0; i < text.GetLength(); ++i)
        out[i] = static_cast<char>(text[i] & 0xFF);
}

std::string envStringToNarrow(const envString& text) {
    std::string out;
    envStringToNarrow(out, text);
    return out;
}

namespace {

// The decimal number at p (sign, digits, fraction, exponent), without the user's locale; *end is where it
// stops, p itself when there is no number (then 0).
double LeadingNumber(const char* p, const char** end) {
    *end = p;
    // start keeps the sign, so from_chars sees the whole number text.
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    // At least one digit is needed on one side of the point or the other. "." alone, or "-" alone,
    // reads as 0 and leaves *end at the input.
    bool any = p != digits;
    if (*p == '.') {
        const char* frac = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        any = any || p != frac;
    }
    if (!any)
        return 0.0;
    // The exponent is taken only when digits follow. So "1e+" reads as 1, with the parse stopping
    // before the "e".
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (*q >= '0' && *q <= '9') {
            while (*q >= '0' && *q <= '9')
                ++q;
            p = q;
        }
    }
    *end = p;
    // from_chars takes no leading '+'.
    if (*start == '+')
        ++start;
    double value = 0.0;
    // from_chars in its default general format does not consult the locale.
    const auto result = std::from_chars(start, p, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow saturates; underflow (a negative exponent) goes to zero.
        const std::string_view number(start, p - start);
        const auto e = number.find_first_of("eE");
        // Reading number[e + 1] stays in range, because an "e" is only part of the number when
        // digits follow it. Example: "1e-400" gives 0, and "-1e400" gives -HUGE_VAL.
        if (e != std::string_view::npos && number[e + 1] == '-')
            return 0.0;
        return (*start == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    // Any other parse error gives 0.
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

double envStringToFloat(const envString& text) {
    // Units above 0xFF lose their high byte before parsing. A 0 unit ends the text as seen through
    // c_str, so parsing stops there.
    const std::string narrow = envStringToNarrow(text);
    const char* p = narrow.c_str();
    // Skips the same six blanks that C's isspace accepts in the C locale.
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    const char* end = p;
    return LeadingNumber(p, &end);
}

bool envWholeTextToFloat(const std::string& text, double* value) {
    const char* end = text.c_str();
    *value = LeadingNumber(text.c_str(), &end);
    // Leading blanks are not skipped here, so " 12" fails, as does "12x". "12.5" succeeds. A 0
    // byte in the middle stops the parse short of text.size(), so such a text fails too.
    return end != text.c_str() && end == text.c_str() + text.size();
}
