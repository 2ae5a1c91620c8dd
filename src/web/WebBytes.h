// What every binding of the web page's core needs: a Uint8Array's bytes, and an array back.
#pragma once

#include <emscripten/val.h>

#include <cstdint>
#include <string_view>
#include <vector>

// A Uint8Array's bytes, copied in one go rather than element by element.
inline std::vector<unsigned char> bytesOf(const emscripten::val& array)
{
    std::vector<unsigned char> bytes(array["length"].as<std::size_t>());
    emscripten::val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
    return bytes;
}

// A copy of `values` as an Int32Array, in one go: a big table's rows go over by the thousand.
inline emscripten::val int32ArrayOf(const std::vector<int32_t>& values)
{
    return emscripten::val::global("Int32Array")
        .new_(emscripten::val(emscripten::typed_memory_view(values.size(), values.data())));
}

// A copy of `bytes` as a Uint8Array: a file's bytes as they stand (a string would pass through
// the browser's UTF-8 decoder, which drops a leading byte-order mark).
inline emscripten::val uint8ArrayOf(std::string_view bytes)
{
    return emscripten::val::global("Uint8Array")
        .new_(emscripten::val(
            emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()))));
}

// An Int32Array's (or an array's) numbers.
inline std::vector<int32_t> int32sOf(const emscripten::val& array)
{
    std::vector<int32_t> values(array["length"].as<std::size_t>());
    emscripten::val(emscripten::typed_memory_view(values.size(), values.data()))
        .call<void>("set", emscripten::val::global("Int32Array").call<emscripten::val>("from", array));
    return values;
}
