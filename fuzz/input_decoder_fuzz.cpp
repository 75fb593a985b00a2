// Any byte stream, read in chunks at varying times, with timeouts as the event loop
// makes them: the decoder never crashes, its output stays well formed, nothing stays
// pending once a deadline has been served, and splitting a read into single bytes
// (at the same moment) decodes to the very same events.
//
// Input encoding:
//   byte 0      options: bit 0 eightBitMeta; bits 1-2 escape delay (1, 10, 25, 200 ms);
//               bits 3-5 how many terminfo keys follow; bit 6 a Latin-1 terminal
//   bytes 1-2   screen origin: row (mod 26), column (mod 81)
//   terminfo key, repeated: length L (mod 16, plus 1), L bytes, key byte (the key and
//               its modifiers, from a table of non-character keys)
//   chunk, repeated:
//     header    bits 0-2 time since the last chunk (0, 1, 10, 24, 25, 26, 399, 1000 ms);
//               bit 3 probe timeout() before the deadline; bit 4 a new screen origin
//               (two bytes) follows; bits 5 and 6 both set: a repeat byte follows
//     length    N bytes of input follow (fewer at the end of the data); with none,
//               only time passes
//     [origin]  row, column
//     [repeat]  R: the chunk is fed 1 << (R % 8) times, or 4096 times for R = 255, so
//               that a paste can reach its cap
//     bytes
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "services/terminal/events.h"
#include "services/terminal/input_decoder.h"
#include "services/terminal/screen_buffer.h"

namespace {

using krx::fuzz::FuzzInput;
using krx::term::InputDecoder;
using krx::term::InputEvent;
using krx::term::Key;
using krx::term::KeyEvent;
using krx::term::MouseAction;
using krx::term::MouseEvent;
using krx::term::PasteEvent;

constexpr std::uint64_t kDelays[] = {1, 10, 25, 200};
constexpr std::uint64_t kGaps[] = {0, 1, 10, 24, 25, 26, 399, 1000};
// Beyond this many bytes in all, the byte-by-byte replay is skipped, and beyond this
// many events the rest of the input is; both keep runs fast.
constexpr std::size_t kReplayLimit = std::size_t{1} << 13;
constexpr std::size_t kEventLimit = 4096;

struct TerminfoKey {
    std::string sequence;
    KeyEvent key;
};

struct Chunk {
    std::uint64_t gap = 0;
    bool probe = false;
    std::optional<std::pair<int, int>> origin;
    std::size_t repeat = 1;
    std::string_view bytes;
};

struct Script {
    InputDecoder::Options options;
    int originRow = 0;
    int originCol = 0;
    std::vector<TerminfoKey> keys;
    std::vector<Chunk> chunks;
    std::size_t totalBytes = 0;
};

KeyEvent terminfoKey(std::uint8_t b) {
    const int key = static_cast<int>(Key::Enter) + b % 26;
    return KeyEvent{static_cast<Key>(key), 0, {(b & 32) != 0, (b & 64) != 0, (b & 128) != 0}};
}

Script parse(FuzzInput& in) {
    Script script;
    const std::uint8_t options = in.byte();
    script.options.eightBitMeta = (options & 1) != 0;
    script.options.escapeDelayMs = kDelays[(options >> 1) & 3];
    if ((options & 64) != 0) {
        static const std::optional<krx::text::ByteCharset> latin1 = krx::text::ByteCharset::named("ISO-8859-1");
        script.options.byteCharset = latin1;
    }
    script.originRow = in.byte() % 26;
    script.originCol = in.byte() % 81;
    for (int k = (options >> 3) & 7; k > 0; --k) {
        const std::size_t length = in.byte() % 16 + 1;
        std::string sequence(in.bytes(length));
        script.keys.push_back({std::move(sequence), terminfoKey(in.byte())});
    }
    while (!in.done()) {
        const std::uint8_t header = in.byte();
        Chunk chunk;
        chunk.gap = kGaps[header & 7];
        chunk.probe = (header & 8) != 0;
        const std::size_t length = in.byte();
        if ((header & 16) != 0) {
            const int row = in.byte() % 26;
            chunk.origin = std::pair(row, in.byte() % 81);
        }
        if ((header & 96) == 96) {
            const std::uint8_t r = in.byte();
            chunk.repeat = r == 255 ? 4096 : std::size_t{1} << (r % 8);
        }
        chunk.bytes = in.bytes(length);
        script.totalBytes += chunk.bytes.size() * chunk.repeat;
        script.chunks.push_back(chunk);
    }
    return script;
}

// Checks every event as it is taken; keeps the mouse button's state to check that
// drags and releases only follow a press.
class EventChecker {
public:
    void check(const InputEvent& event) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) return checkKey(*key);
        if (const auto* mouse = std::get_if<MouseEvent>(&event)) return checkMouse(*mouse);
        if (const auto* paste = std::get_if<PasteEvent>(&event)) {
            if (paste->bytes.empty() || paste->bytes.size() > InputDecoder::kMaxPaste) __builtin_trap();
            return;
        }
        // Resizes and the end of input come from the backend, never from bytes.
        __builtin_trap();
    }

private:
    static void checkKey(const KeyEvent& key) {
        if (key.key != Key::Char) {
            if (key.ch != 0) __builtin_trap();
            return;
        }
        if (!key.mods.ctrl && !key.mods.alt) return;
        // Ctrl and Alt come with a character: a letter in lower case (Shift marks the
        // upper), never a missing one.
        if (key.ch == 0 || (key.ch >= 'A' && key.ch <= 'Z')) __builtin_trap();
    }

    void checkMouse(const MouseEvent& mouse) {
        using krx::term::ScreenBuffer;
        if (mouse.row < 0 || mouse.row >= ScreenBuffer::kRows) __builtin_trap();
        if (mouse.col < 0 || mouse.col >= ScreenBuffer::kCols) __builtin_trap();
        switch (mouse.action) {
        case MouseAction::Press:
            m_down = true;
            m_lastPress = mouse;
            break;
        case MouseAction::DoubleClick:
            // The second press of a pair, on the cell of a single press before it.
            if (!m_lastPress || m_lastPress->action != MouseAction::Press) __builtin_trap();
            if (m_lastPress->row != mouse.row || m_lastPress->col != mouse.col) __builtin_trap();
            m_down = true;
            m_lastPress = mouse;
            break;
        case MouseAction::Drag:
            if (!m_down) __builtin_trap();
            break;
        case MouseAction::Release:
            if (!m_down) __builtin_trap();
            m_down = false;
            break;
        case MouseAction::WheelUp:
        case MouseAction::WheelDown:
            break;
        }
    }

    bool m_down = false;
    std::optional<MouseEvent> m_lastPress;
};

class Run {
public:
    Run(const Script& script, bool byteByByte, std::vector<InputEvent>* record)
        : m_script(script), m_byteByByte(byteByByte), m_record(record), m_decoder(script.options) {
        for (const TerminfoKey& key : script.keys) m_decoder.addKey(key.sequence, key.key);
        m_decoder.setScreenOrigin(script.originRow, script.originCol);
    }

    void play() {
        for (const Chunk& chunk : m_script.chunks) {
            m_now += chunk.gap;
            // The event loop wakes at a deadline that comes before the next read.
            if (std::optional<std::uint64_t> due = m_decoder.deadline(); due && *due <= m_now) {
                serve(*due);
            }
            if (chunk.probe) probe();
            if (chunk.origin) m_decoder.setScreenOrigin(chunk.origin->first, chunk.origin->second);
            for (std::size_t r = 0; r < chunk.repeat && m_events < kEventLimit; ++r) feed(chunk.bytes);
        }
        // The loop's last act when input ends: whatever is pending completes.
        m_decoder.timeout(UINT64_MAX);
        drain(0);
        if (m_decoder.deadline()) __builtin_trap();
        // Every event takes at least one byte.
        if (m_events > m_bytes) __builtin_trap();
    }

private:
    // An empty chunk is time passing: a read always brings bytes.
    void feed(std::string_view bytes) {
        if (bytes.empty()) return;
        if (!m_byteByByte) {
            m_decoder.feed(bytes, m_now);
        } else {
            for (std::size_t i = 0; i < bytes.size(); ++i) m_decoder.feed(bytes.substr(i, 1), m_now);
        }
        m_bytes += bytes.size();
        drain(bytes.size());
    }

    // A deadline served leaves nothing pending.
    void serve(std::uint64_t due) {
        m_decoder.timeout(due);
        drain(0);
        if (m_decoder.deadline()) __builtin_trap();
    }

    // Before its deadline, timeout() does nothing.
    void probe() {
        const std::optional<std::uint64_t> due = m_decoder.deadline();
        if (!due || *due == 0) return;
        m_decoder.timeout(*due - 1);
        if (m_decoder.hasEvents() || m_decoder.deadline() != due) __builtin_trap();
    }

    // Takes every event. What one call yields is bounded by the bytes it was given and
    // the short tail that can wait from before.
    void drain(std::size_t fed) {
        std::size_t count = 0;
        while (std::optional<InputEvent> event = m_decoder.take()) {
            ++count;
            m_checker.check(*event);
            if (m_record) m_record->push_back(std::move(*event));
        }
        if (count > fed + 2 * InputDecoder::kMaxSequence + 1) __builtin_trap();
        m_events += count;
    }

    const Script& m_script;
    bool m_byteByByte;
    std::vector<InputEvent>* m_record;
    InputDecoder m_decoder;
    EventChecker m_checker;
    std::uint64_t m_now = 0;
    std::size_t m_bytes = 0;
    std::size_t m_events = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const Script script = parse(input);
    if (script.totalBytes > kReplayLimit) {
        Run(script, false, nullptr).play();
        return 0;
    }
    std::vector<InputEvent> whole;
    std::vector<InputEvent> single;
    Run(script, false, &whole).play();
    Run(script, true, &single).play();
    if (whole != single) __builtin_trap();
    return 0;
}
