#pragma once
// CommText: one text field of a common record. A contact has some ninety text fields and a
// Palm Desktop contact fills a dozen of them, so a field takes the room of one pointer and
// an empty one nothing more (a std::string takes four pointers, empty or not). A text is
// set whole and read as a std::string_view; it may hold any bytes, zero bytes too.

#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabrel {

class CommText {
  public:
    CommText() = default;
    CommText(std::string_view text) { Assign(text); }  // NOLINT: a text is a text
    CommText(const std::string& text) : CommText(std::string_view(text)) {}
    // A null pointer is the empty text (so that `text = {}` empties it, as for a std::string).
    CommText(const char* text) : CommText(text != nullptr ? std::string_view(text) : "") {}
    CommText(const CommText& other) : CommText(other.view()) {}
    CommText(CommText&&) noexcept = default;
    ~CommText() = default;

    CommText& operator=(const CommText& other) {
        if (this != &other) {
            Assign(other.view());
        }
        return *this;
    }
    CommText& operator=(CommText&&) noexcept = default;
    CommText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }
    CommText& operator=(const std::string& text) { return *this = std::string_view(text); }
    CommText& operator=(const char* text) { return *this = CommText(text); }

    std::string_view view() const noexcept {
        return m_pBlock ? std::string_view(Text(), Size()) : std::string_view();
    }
    operator std::string_view() const noexcept { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }

    bool empty() const noexcept { return !m_pBlock; }
    std::size_t size() const noexcept { return m_pBlock ? Size() : 0; }
    // Ended by a zero byte, as a std::string's.
    const char* c_str() const noexcept { return m_pBlock ? Text() : ""; }
    const char* data() const noexcept { return c_str(); }
    void clear() noexcept { m_pBlock.reset(); }

    friend bool operator==(const CommText& a, const CommText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const CommText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const CommText& a, const char* b) noexcept { return a.view() == b; }
    friend bool operator==(const CommText& a, const std::string& b) noexcept {
        return a.view() == b;
    }
    friend std::strong_ordering operator<=>(const CommText& a, const CommText& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::ostream& operator<<(std::ostream& out, const CommText& text) {
        return out << text.view();
    }

  private:
    // The block: the size (4 bytes), the text and a zero byte.
    static constexpr std::size_t kHeader = sizeof(std::uint32_t);

    void Assign(std::string_view text) {
        if (text.empty()) {
            m_pBlock.reset();
            return;
        }
        if (text.size() > UINT32_MAX) {
            throw std::length_error("CommText");
        }
        auto block = std::make_unique_for_overwrite<char[]>(kHeader + text.size() + 1);
        const auto size = static_cast<std::uint32_t>(text.size());
        std::memcpy(block.get(), &size, kHeader);
        std::memcpy(block.get() + kHeader, text.data(), text.size());
        block[kHeader + text.size()] = '\0';
        m_pBlock = std::move(block);
    }
    std::size_t Size() const noexcept {
        std::uint32_t size = 0;
        std::memcpy(&size, m_pBlock.get(), kHeader);
        return size;
    }
    const char* Text() const noexcept { return m_pBlock.get() + kHeader; }

    std::unique_ptr<char[]> m_pBlock;  // none for the empty text
};

}  // namespace tabrel
