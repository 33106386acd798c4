// The frame every character-code conversion engine is built on.
//
// An engine owns an input buffer of one string type and an output buffer of another. Callers append text to
// `input_buffer`, call `translate` as often as they like (each call converts every complete sequence at the
// front and keeps an incomplete tail), call `flush` once at the end of the text and take `output_buffer`.
// `clear` prepares the engine for the next text. Nothing here reports errors: what cannot be converted
// becomes `tc_unknown` ("?").
//
// Narrow strings are bytes (std::string); wide strings are UTF-16 code units in machine order
// (std::u16string). Engines are shared through intrusive counted references whose count is a plain integer:
// one engine is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace vuvo::textcodec {

using narrow_string = std::string;
using wide_string = std::u16string;

// Encoding ids. The factories look a pair up by from * 256 + to; detection answers with them.
namespace base_encoding {
enum id : uint32_t {
    unknown = 0,
    unconfirmed = 1,  // never a conversion id: detection's mark of an unconfirmed guess
    ansi = 2,         // the ASCII range of the system code page
    sjis = 3,         // Shift_JIS by the CP932 mapping
    jis = 4,          // 7-bit JIS with escape sequences
    euc = 5,          // EUC-JP
    iso2022jp = 6,
    utf8 = 7,
    utf16be = 8,  // UTF-16 bytes, high byte first
    utf16le = 9,  // UTF-16 bytes in machine order; also the wide string itself
    utf32be = 10,
    utf32le = 11,
};
}  // namespace base_encoding

// The replacement of an element that cannot be converted, in the element type of a string.
template <class S>
inline constexpr typename S::value_type tc_unknown = static_cast<typename S::value_type>('?');

// Root of every engine: a virtual destructor and the count of the counted references that hold it.
class tc_smart_base {
public:
    tc_smart_base() = default;
    tc_smart_base(const tc_smart_base&) = delete;
    tc_smart_base& operator=(const tc_smart_base&) = delete;
    virtual ~tc_smart_base() = default;

    // Lowers the count and deletes the object when it reaches 0 or below.
    void release_reference();

    int32_t ref_count = 0;
};

// A counted reference. Holding a non-null object raises its count; dropping the last reference deletes it.
template <class T>
class tc_smart_ptr {
public:
    tc_smart_ptr() = default;
    explicit tc_smart_ptr(T* object) : object_(object) { Hold(); }
    tc_smart_ptr(const tc_smart_ptr& other) : object_(other.object_) { Hold(); }
    tc_smart_ptr(tc_smart_ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    tc_smart_ptr(const tc_smart_ptr<U>& other) : object_(other.get()) {  // NOLINT: converts like a pointer
        Hold();
    }
    template <class U>
    tc_smart_ptr(tc_smart_ptr<U>&& other) noexcept : object_(other.release()) {}  // NOLINT
    ~tc_smart_ptr() { Drop(); }

    tc_smart_ptr& operator=(tc_smart_ptr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Gives up the reference without lowering the count; the caller now owns it.
    T* release() { return std::exchange(object_, nullptr); }

private:
    void Hold() {
        if (object_) ++object_->ref_count;
    }
    void Drop() {
        if (T* object = std::exchange(object_, nullptr)) object->release_reference();
    }

    T* object_ = nullptr;
};

// Base of every engine over one pair of string types.
template <class In, class Out>
class tc_translate_engine : public tc_smart_base {
public:
    using input_type = In;
    using output_type = Out;

    // Converts every complete sequence at the front of input_buffer, appends the result to output_buffer
    // and removes what it consumed; only an incomplete tail is kept.
    virtual void translate() = 0;
    // Ends the text: every element still in input_buffer becomes one tc_unknown.
    virtual void flush() {
        output_buffer.append(input_buffer.size(), tc_unknown<Out>);
        input_buffer.clear();
    }
    // Prepares the engine for a new text.
    virtual void clear() {
        input_buffer.clear();
        output_buffer.clear();
    }

    In input_buffer;
    Out output_buffer;
};

// The one-shot conversion and the allocation every concrete engine offers; E derives from this.
template <class E, class In, class Out>
class tc_engine : public tc_translate_engine<In, Out> {
public:
    // Converts a whole text: an engine on the stack is fed, translated and flushed.
    static Out ignite(const In& source) {
        E engine;
        engine.input_buffer = source;
        engine.translate();
        engine.flush();
        return std::move(engine.output_buffer);
    }
    static tc_smart_ptr<E> create() { return tc_smart_ptr<E>(new E); }
};

// A handle over one engine; copies share the engine.
template <class In, class Out>
class tc_translater {
public:
    using input_type = In;
    using output_type = Out;
    using engine_type = tc_translate_engine<In, Out>;

    tc_translater() = default;
    explicit tc_translater(tc_smart_ptr<engine_type> e) : engine(std::move(e)) {}

    void put(const In& text) { engine->input_buffer += text; }
    void translate() { engine->translate(); }
    void flush() { engine->flush(); }
    void clear() { engine->clear(); }

    // Takes the output converted so far, leaving the engine's output_buffer empty; the input (with any kept
    // tail) and the shift state are untouched.
    Out pook_buffer() {
        Out taken = std::move(engine->output_buffer);
        engine->output_buffer.clear();
        return taken;
    }

    tc_smart_ptr<engine_type> engine;
};

// Moves all of `from` to the end of `to`, without copying when `to` is empty.
template <class S>
void tc_move_append(S& to, S& from) {
    if (to.empty())
        to.swap(from);
    else
        to += from;
    from.clear();
}

// Output gathered in a fixed buffer and appended in chunks, so that long texts cost one append per chunk.
// Elements are appended by count, so a zero element passes through like any other.
template <class S>
class tc_chunk {
public:
    using value_type = typename S::value_type;
    static constexpr size_t kChunk = 1000;

    explicit tc_chunk(S& out) : out_(out) {}
    tc_chunk(const tc_chunk&) = delete;
    tc_chunk& operator=(const tc_chunk&) = delete;
    ~tc_chunk() { spill(); }

    // Call once per step; no step writes more than kSlack elements.
    void step() {
        if (size_ >= kChunk) spill();
    }
    void put(uint32_t v) { buffer_[size_++] = static_cast<value_type>(v); }
    void put(uint32_t a, uint32_t b) {
        put(a);
        put(b);
    }
    void put(uint32_t a, uint32_t b, uint32_t c) {
        put(a);
        put(b);
        put(c);
    }
    void put_unknown() { put(static_cast<uint32_t>('?')); }
    void spill() {
        out_.append(buffer_, size_);
        size_ = 0;
    }

private:
    static constexpr size_t kSlack = 32;
    S& out_;
    size_t size_ = 0;
    value_type buffer_[kChunk + kSlack];
};

// The block converters of the 16-bit word engines. unit_mask is the number of input elements per unit
// minus one; convert turns a whole number of units into output.
template <class In, class Out, class Convert>
void binary_engine_translate(uint32_t unit_mask, In& input, Out& output, Convert convert) {
    size_t n = input.size() & ~static_cast<size_t>(unit_mask);
    if (n == 0) return;
    output += convert(input.substr(0, n));
    input.erase(0, n);
}

template <class In, class Out, class Convert>
void binary_engine_flush(uint32_t unit_mask, In& input, Out& output, Convert convert) {
    size_t length = input.size();
    size_t n = length & ~static_cast<size_t>(unit_mask);
    if (n > 0) output += convert(input.substr(0, n));
    input.clear();
    if (n != length) output.push_back(tc_unknown<Out>);
}

}  // namespace vuvo::textcodec
