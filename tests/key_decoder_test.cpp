// The key decoder: the byte sequences of common terminals and the keys they
// give; unknown, cut-off and mixed sequences; pastes, mouse and focus
// reports; the terminal description's own sequences; and the lone Esc.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace korvane {
namespace {

using Kind = TerminalInput::Kind;
using Inputs = std::vector<TerminalInput>;

TerminalInput Key(int scanCode) { return {Kind::Key, ExtendedKey(scanCode)}; }
TerminalInput Key(const std::string& key) { return {Kind::Key, key}; }
TerminalInput Typed(char byte) { return {Kind::Typed, std::string(1, byte)}; }
TerminalInput Unknown(const std::string& bytes) { return {Kind::Unknown, bytes}; }
TerminalInput Report(const std::string& bytes) { return {Kind::Report, bytes}; }
TerminalInput Paste(const std::string& bytes) { return {Kind::Paste, bytes}; }

// Each chunk is fed at once, then a pause longer than the Esc delay.
Inputs Decode(KeyDecoder& decoder, std::initializer_list<std::string> chunks) {
  Inputs inputs;
  for (const std::string& chunk : chunks) {
    for (char byte : chunk) decoder.Feed(byte);
    decoder.Quiet();
    while (std::optional<TerminalInput> input = decoder.Take()) inputs.push_back(*input);
    EXPECT_EQ(decoder.Waiting(), DecoderWait::Nothing);
  }
  return inputs;
}

Inputs Decode(std::initializer_list<std::string> chunks) {
  KeyDecoder decoder;
  return Decode(decoder, chunks);
}

std::string Shown(const std::string& bytes) {
  std::string shown;
  for (char c : bytes) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) {
      shown += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", code);
      shown += hex;
    }
  }
  return shown;
}

struct Case {
  std::string bytes;
  Inputs inputs;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Decode({c.bytes}), c.inputs) << Shown(c.bytes);
}

TEST(KeyDecoder, EveryCommonFormOfAKeyGivesItsScanCode) {
  ExpectCases({
      // Home and End of xterm (both cursor modes), vt220, rxvt, the Linux console, screen and tmux.
      {"\x1b[1~", {Key(71)}}, {"\x1b[7~", {Key(71)}}, {"\x1b[H", {Key(71)}}, {"\x1bOH", {Key(71)}},
      {"\x1b[4~", {Key(79)}}, {"\x1b[8~", {Key(79)}}, {"\x1b[F", {Key(79)}}, {"\x1bOF", {Key(79)}},
      // F1 of xterm, vt220/rxvt and the Linux console; F5, F10, F11 and F12.
      {"\x1bOP", {Key(59)}}, {"\x1b[11~", {Key(59)}}, {"\x1b[[A", {Key(59)}},
      {"\x1b[15~", {Key(63)}}, {"\x1b[[E", {Key(63)}}, {"\x1b[21~", {Key(68)}},
      {"\x1b[23~", {Key(133)}}, {"\x1b[24~", {Key(134)}},
      // Paging, Insert, Delete, the keypad's centre, Shift-Tab.
      {"\x1b[5~", {Key(73)}}, {"\x1b[6~", {Key(81)}}, {"\x1b[2~", {Key(82)}}, {"\x1b[3~", {Key(83)}},
      {"\x1b[E", {Key(76)}}, {"\x1b[G", {Key(76)}}, {"\x1b[Z", {Key(15)}},
      // Arrows in both cursor modes.
      {"\x1b[A", {Key(72)}}, {"\x1b[B", {Key(80)}}, {"\x1bOC", {Key(77)}}, {"\x1bOD", {Key(75)}},
      // The keypad in its application mode.
      {"\x1bOM", {Key("\r")}}, {"\x1bOp", {Key("0")}}, {"\x1bOk", {Key("+")}},
  });
}

TEST(KeyDecoder, ModifiedKeysGiveTheirCtrlAndAltScanCodesAndShiftThePlainOne) {
  ExpectCases({
      {"\x1b[1;5C", {Key(116)}},  // Ctrl-Right of xterm
      {"\x1b[1;5D", {Key(115)}},
      {"\x1b[5C", {Key(116)}},    // of older xterms
      {"\x1bO5C", {Key(116)}},
      {"\x1bOc", {Key(116)}},     // of rxvt
      {"\x1b[1;2D", {Key(75)}},   // Shift-Left is Left
      {"\x1b[c", {Key(77)}},      // rxvt's Shift-Right
      {"\x1b[1;3A", {Key(152)}},  // Alt-Up
      {"\x1b[1;7A", {Key(141)}},  // Ctrl-Alt-Up: Ctrl wins
      {"\x1b[1;5H", {Key(119)}},  // Ctrl-Home
      {"\x1b[5;5~", {Key(132)}},  // Ctrl-PgUp, and rxvt's
      {"\x1b[5^", {Key(132)}},
      {"\x1b[7$", {Key(71)}},     // rxvt's Shift-Home
      {"\x1b[3;5~", {Key(147)}},  // Ctrl-Delete
      {"\x1b[1;2P", {Key(84)}},   // Shift-F1
      {"\x1b[15;5~", {Key(98)}},  // Ctrl-F5
      {"\x1b[24;3~", {Key(140)}}, // Alt-F12
  });
}

TEST(KeyDecoder, OnlyALoneEscIsEscAndAltKeysAreDroppedWhole) {
  EXPECT_EQ(Decode({"\x1b"}), Inputs{Key("\x1b")});
  EXPECT_EQ(Decode({"\x1b", "\x1b", "a"}), (Inputs{Key("\x1b"), Key("\x1b"), Typed('a')}));
  ExpectCases({
      {"\x1bx", {Unknown("\x1bx")}},             // Alt-x
      {"\x1b\x7f", {Unknown("\x1b\x7f")}},       // Alt-Backspace
      {"\x1b\r", {Unknown("\x1b\r")}},           // Alt-Enter
      {"\x1b\xc3\xa9", {Unknown("\x1b\xc3\xa9")}},  // Alt-é
      {"\x1b\xc3" "F", {Unknown("\x1b\xc3" "F")}},        // ... cut short
      {"\x1b\xc3\r", {Unknown("\x1b\xc3"), Typed('\r')}},
      {"\x1b\x1b", {Unknown("\x1b")}},           // Alt-Esc
      {"\x1b\x1b[A", {Unknown("\x1b[A")}},       // rxvt's Alt-Up
      {"\x1b\x03", {Unknown("\x1b"), Typed('\x03')}},  // Ctrl-C is never taken in
  });
}

TEST(KeyDecoder, UnknownCutOffAndMixedSequencesAreDroppedWholeAndNoneOfTheirBytesIsTyped) {
  const std::string overlong = "\x1b[" + std::string(100, '1') + "~";
  ExpectCases({
      {"\x1b[99~", {Unknown("\x1b[99~")}},
      {"\x1b[2;3;4~", {Unknown("\x1b[2;3;4~")}},
      {"\x1b[?1;2c", {Unknown("\x1b[?1;2c")}},
      {"\x1b[1;5X", {Unknown("\x1b[1;5X")}},
      {"\x1b[1;0A", {Unknown("\x1b[1;0A")}},
      {"\x1bOz", {Unknown("\x1bOz")}},
      {"\x1b[[Z", {Unknown("\x1b[[Z")}},
      {"\x1b[1 q", {Unknown("\x1b[1 q")}},
      {overlong + "x", {Unknown(overlong.substr(0, 32)), Typed('x')}},
      // Cut off by the pause.
      {"\x1b[1;5", {Unknown("\x1b[1;5")}},
      {"\x1b[", {Unknown("\x1b[")}},
      {"\x1bO", {Unknown("\x1bO")}},
      // Broken by a byte no sequence holds, which is read afresh.
      {"\x1b[1;\x1b[A", {Unknown("\x1b[1;"), Key(72)}},
      {"\x1b[1\rx", {Unknown("\x1b[1"), Typed('\r'), Typed('x')}},
      {"\x1bO\xc3", {Unknown("\x1bO"), Typed('\xc3')}},
      // Keys one after the other, between typed bytes.
      {"a\x1b[Bb\x1b[A\x1b[6~", {Typed('a'), Key(80), Typed('b'), Key(72), Key(81)}},
  });
}

TEST(KeyDecoder, APasteIsOneInputWhateverItHolds) {
  ExpectCases({
      {"\x1b[200~hello, e\x1b[B\r\x1b[201~q", {Paste("hello, e\x1b[B\r"), Typed('q')}},
      {"\x1b[200~\x1b[201~", {Paste("")}},
      {"\x1b[200~cut off", {Paste("cut off")}},
      {"\x1b[201~", {Report("\x1b[201~")}},  // the end of no paste
      {"\x1b[200~" + std::string(5000, 'x') + "\x1b[201~", {Paste(std::string(4096, 'x'))}},
  });
  KeyDecoder decoder;
  for (char byte : std::string("\x1b[200~ab")) decoder.Feed(byte);
  EXPECT_EQ(decoder.Waiting(), DecoderWait::PasteEnd);
  EXPECT_FALSE(decoder.Take());
}

TEST(KeyDecoder, MouseAndFocusReportsAreDroppedWholeWithoutAWord) {
  ExpectCases({
      {"\x1b[M !!M", {Report("\x1b[M !!"), Typed('M')}},  // X10: three bytes of any value
      {"\x1b[M\x20\x1b\xff", {Report("\x1b[M\x20\x1b\xff")}},
      {"\x1b[<0;10;5M", {Report("\x1b[<0;10;5M")}},  // SGR, press and release
      {"\x1b[<0;10;5m", {Report("\x1b[<0;10;5m")}},
      {"\x1b[32;10;5M", {Report("\x1b[32;10;5M")}},  // urxvt
      {"\x1b[I", {Report("\x1b[I")}},
      {"\x1b[O", {Report("\x1b[O")}},
      {"\x1b[M !", {Report("\x1b[M !")}},  // cut off
  });
}

TEST(KeyDecoder, TheTerminalsOwnSequencesAreKnownBesideTheCommonOnes) {
  KeyDecoder decoder({{"\x1b" "A", ExtendedKey(72)}, {"\x1b[25~", ExtendedKey(84)}, {"\x1b#3x", ExtendedKey(59)}});
  EXPECT_EQ(Decode(decoder, {"\x1b" "A", "\x1b[25~", "\x1b#3x", "\x1b[B"}), (Inputs{Key(72), Key(84), Key(59), Key(80)}));
  EXPECT_EQ(Decode(decoder, {"\x1b" "B", "\x1b#4", "\x1b#3"}),
            (Inputs{Unknown("\x1b" "B"), Unknown("\x1b#4"), Unknown("\x1b#3")}));
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceOnlyOnceOneHasBegun) {
  KeyDecoder decoder;
  decoder.Feed('a');
  EXPECT_EQ(decoder.Waiting(), DecoderWait::Nothing);
  decoder.Feed('\x1b');
  EXPECT_EQ(decoder.Waiting(), DecoderWait::SequenceEnd);
  decoder.Feed('[');
  EXPECT_EQ(decoder.Waiting(), DecoderWait::SequenceEnd);
  decoder.Feed('A');
  EXPECT_EQ(decoder.Waiting(), DecoderWait::Nothing);
  EXPECT_EQ(decoder.Take(), Typed('a'));
  EXPECT_EQ(decoder.Take(), Key(72));
  EXPECT_FALSE(decoder.Take());
}

}  // namespace
}  // namespace korvane
