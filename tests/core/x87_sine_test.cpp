// The reduced sine and cosine at the edges of their fast path, each at the limit and one step
// past it: the top of the argument range and the exponent step below it, the smallest exponent
// the split into doubles takes, the distance 2^-24 from a multiple of pi/2 on either side, and
// the change of quadrant halfway between multiples. The results are pinned bit for bit, both the
// fast path's and the value routines' (which take the general path where the fast one declines),
// so that a change to the reduction, the polynomials or the paths' bookkeeping that moves a last
// bit or a path's domain shows here.
#include "core/value_fast_paths.h"
#include "core/value_functions.h"
#include "core/x87_math.h"
#include "tests/core/value_modes_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each entry is one argument, whether the fast path must accept it, and the bit patterns of its
// sine and cosine. Entries come in pairs: one at a limit and one a step past it. Bits are pinned
// even where fast is false, because the value routines must still give them through the general
// path.
struct Edge {
    const char* what;
    Extended x;
    bool fast; // the fast path computes it
    Extended sin, cos;
};

// clang-format off
const Edge Edges[] = {
    {"upper limit",             0xcp+17L, false, 0xf.7d107137a21f4dbp-5L, 0xe.003da7dc7cd7c9dp-4L},
    {"upper limit",             0xb.fffffffffffffffp+17L, true, 0xf.7d1071379e9f3e4p-5L, 0xe.003da7dc7dcf9adp-4L},
    {"exponent step",           0x8p+17L, true, 0xa.9366597e432ad9ep-5L, 0xf.19d6d497f156f5fp-4L},
    {"exponent step",           0xf.fffffffffffffffp+16L, true, 0xa.9366597e41479fp-5L, 0xf.19d6d497f1ab912p-4L},
    {"lower exponent",          0x8p-962L, false, 0x8p-962L, 0x8p-3L},
    {"lower exponent",          0xf.fffffffffffffffp-963L, false, 0xf.fffffffffffffffp-963L, 0x8p-3L},
    {"upper limit",             -0xcp+17L, false, -0xf.7d107137a21f4dbp-5L, 0xe.003da7dc7cd7c9dp-4L},
    {"upper limit",             -0xb.fffffffffffffffp+17L, true, -0xf.7d1071379e9f3e4p-5L, 0xe.003da7dc7dcf9adp-4L},
    {"exponent step",           -0x8p+17L, true, -0xa.9366597e432ad9ep-5L, 0xf.19d6d497f156f5fp-4L},
    {"exponent step",           -0xf.fffffffffffffffp+16L, true, -0xa.9366597e41479fp-5L, 0xf.19d6d497f1ab912p-4L},
    {"lower exponent",          -0x8p-962L, false, -0x8p-962L, 0x8p-3L},
    {"lower exponent",          -0xf.fffffffffffffffp-963L, false, -0xf.fffffffffffffffp-963L, 0x8p-3L},
    {"near a multiple of pi/2", 0x8.0000080000004p-27L, false, 0x8.000007fffffeeabp-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0x8.000008000000401p-27L, true, 0x8.000007fffffeeacp-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", -0x8.0000080000004p-27L, false, -0x8.000007fffffeeabp-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", -0x8.000008000000401p-27L, true, -0x8.000007fffffeeacp-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.90fdb2221694235p-3L, true, 0xf.fffffffffff8p-4L, -0x8.0000080003b2448p-27L},
    {"near a multiple of pi/2", 0xc.90fdb2221694234p-3L, false, 0xf.fffffffffff8p-4L, -0x8.000007fff3b2448p-27L},
    {"near a multiple of pi/2", 0xc.90fda2221684235p-3L, false, 0xf.fffffffffff8p-4L, 0x8.000007fffc4b10ep-27L},
    {"near a multiple of pi/2", 0xc.90fda2221684234p-3L, true, 0xf.fffffffffff8p-4L, 0x8.000008000c4b10ep-27L},
    {"near a multiple of pi/2", -0xc.90fda2221684235p-3L, false, -0xf.fffffffffff8p-4L, 0x8.000007fffc4b10ep-27L},
    {"near a multiple of pi/2", -0xc.90fda2221684234p-3L, true, -0xf.fffffffffff8p-4L, 0x8.000008000c4b10ep-27L},
    {"near a multiple of pi/2", -0xc.90fdb2221694235p-3L, true, -0xf.fffffffffff8p-4L, -0x8.0000080003b2448p-27L},
    {"near a multiple of pi/2", -0xc.90fdb2221694234p-3L, false, -0xf.fffffffffff8p-4L, -0x8.000007fff3b2448p-27L},
    {"near a multiple of pi/2", 0xc.90fdae221690235p-2L, true, -0x8.000008000765de6p-27L, -0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.90fdae221690234p-2L, false, -0x8.000007ffe765de6p-27L, -0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.90fda6221688235p-2L, false, 0x8.000007fff89777p-27L, -0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.90fda6221688234p-2L, true, 0x8.00000800189777p-27L, -0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0x9.6cbe419990eb1a8p-1L, true, -0xf.fffffffffff8p-4L, 0x8.000008001b19783p-27L},
    {"near a multiple of pi/2", 0x9.6cbe419990eb1a7p-1L, false, -0xf.fffffffffff8p-4L, 0x8.000007ffdb19783p-27L},
    {"near a multiple of pi/2", 0x9.6cbe3d9990e71a8p-1L, false, -0xf.fffffffffff8p-4L, -0x8.000007ffe4e3dd3p-27L},
    {"near a multiple of pi/2", 0x9.6cbe3d9990e71a7p-1L, true, -0xf.fffffffffff8p-4L, -0x8.0000080024e3dd3p-27L},
    {"near a multiple of pi/2", 0xc.4597b8274a04dc8p+7L, true, 0x8.0000081df58f9bap-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.4597b8274a04dc7p+7L, false, 0x8.000007ddf58f9bap-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.4597b8234a04d88p+7L, false, -0x8.000007e20a6db9cp-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xc.4597b8234a04d87p+7L, true, -0x8.000008220a6db9cp-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", -0xf.56fda62e8c86111p+12L, false, 0x8.00000351a15905p-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", -0xf.56fda62e8c8611p+12L, true, 0x8.00000b51a15905p-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", -0xf.56fda62eac86113p+12L, true, -0x8.00000cae5ea4506p-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", -0xf.56fda62eac86112p+12L, false, -0x8.000004ae5ea4506p-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xf.ffffa9c5c5fb4fep+16L, true, 0x8.0000550cae49583p-27L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xf.ffffa9c5c5fb4fdp+16L, false, 0xf.ffffaa195c92b05p-28L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xf.ffffa9c5c3fb4fep+16L, false, -0xf.ffff55e6a367fa5p-28L, 0xf.fffffffffff8p-4L},
    {"near a multiple of pi/2", 0xf.ffffa9c5c3fb4fdp+16L, true, -0x8.00002af351b3fd3p-27L, 0xf.fffffffffff8p-4L},
    {"quadrant change",         0xc.90fdaa22168c7ffp-4L, true, 0xb.504f333f9de689cp-4L, 0xb.504f333f9de606cp-4L},
    {"quadrant change",         0xc.90fdaa22168c8p-4L, true, 0xb.504f333f9de689dp-4L, 0xb.504f333f9de606cp-4L},
    {"quadrant change",         0x9.6cbe3f9990e9p-2L, true, 0xb.504f333f9de6932p-4L, -0xb.504f333f9de5fd6p-4L},
    {"quadrant change",         0x9.6cbe3f9990e8fffp-2L, true, 0xb.504f333f9de6936p-4L, -0xb.504f333f9de5fd3p-4L},
    {"quadrant change",         -0x9.6cbe3f9990e9p-2L, true, -0xb.504f333f9de6932p-4L, -0xb.504f333f9de5fd6p-4L},
    {"quadrant change",         -0x9.6cbe3f9990e8fffp-2L, true, -0xb.504f333f9de6936p-4L, -0xb.504f333f9de5fd3p-4L},
    {"quadrant change",         0xa.038a239329f78p+2L, true, 0xb.504f333f9dee155p-4L, -0xb.504f333f9dde7b4p-4L},
    {"quadrant change",         0xa.038a239329f77ffp+2L, true, 0xb.504f333f9dee182p-4L, -0xb.504f333f9dde786p-4L},
    {"quadrant change",         0xf.fffee0b5ea59p+16L, true, -0xb.504f3341ab214c3p-4L, 0xb.504f333d90ab446p-4L},
    {"quadrant change",         0xf.fffee0b5ea58fffp+16L, true, -0xb.504f3341abd6512p-4L, 0xb.504f333d8ff63f7p-4L},
    {"scan argument",           0x8p-4L, true, 0xf.57743a2582f7f44p-5L, 0xe.0a94032dbea7ceep-4L},
    {"scan argument",           -0xap-3L, true, -0xf.2f0a7f08a0c60f9p-4L, 0xa.171eec45eca8ecbp-5L},
    {"scan argument",           0xe.ccccccccccccccdp-2L, true, -0x8.7a3576170d9fa5bp-4L, -0xd.91d156beec9c068p-4L},
    {"scan argument",           0x9.f9999999999999ap+2L, true, 0xc.ed75850c999de76p-4L, -0x9.6d70db553b1280cp-4L},
};
// clang-format on

bool SameBits(Extended a, Extended b) {
    // Equality is decided by the first 10 bytes of each value's storage only, so any storage past
    // them is ignored. Unlike ==, a sign difference on zero also counts.
    return std::memcmp(&a, &b, 10) == 0;
}

// %La prints the exact bits in the hexadecimal notation the table uses, so a failing value can be
// compared with its entry by eye.
std::string Hex(Extended v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

// A value in a register, as a pass's intermediate result is.
[[gnu::noinline]] Extended Held(Extended x) {
    // Because the call is never inlined, the argument reaches SinOfHeld as a function's result,
    // never as a constant the compiler could fold at the call site.
    return x;
}

// DefaultValueModes puts every mode back to its default before and after each test. That is why
// PassFormsFollowTheFastPath can change KakuMode without restoring it.
class ReducedSine : public DefaultValueModes {};

// Five entry points must agree, on every edge, on whether they accept the argument. SinOfBits is
// asked for the sine with 0 and the cosine with 1, SinOfHeld does the same on a held value, and
// SinCosOfBits gives both at once.
TEST_F(ReducedSine, EdgesGiveTheirPinnedResults) {
    for (const Edge& e : Edges) {
        SCOPED_TRACE(std::string(e.what) + " at " + Hex(e.x));
        // Outputs are compared only when the path accepts, so what a declining call leaves in them
        // is never checked.
        Extended s = 0, c = 0, hs = 0, hc = 0, bs = 0, bc = 0;
        EXPECT_EQ(x87detail::SinOfBits(e.x, s, 0), e.fast);
        EXPECT_EQ(x87detail::SinOfBits(e.x, c, 1), e.fast);
        EXPECT_EQ(x87detail::SinOfHeld(Held(e.x), hs, 0), e.fast);
        EXPECT_EQ(x87detail::SinOfHeld(Held(e.x), hc, 1), e.fast);
        EXPECT_EQ(x87detail::SinCosOfBits(e.x, bs, bc), e.fast);
        if (e.fast) {
            // The sine from all three sine forms, and the cosine from all three cosine forms, must
            // match the same pinned bits.
            for (Extended v : {s, hs, bs}) EXPECT_TRUE(SameBits(v, e.sin)) << Hex(v);
            for (Extended v : {c, hc, bc}) EXPECT_TRUE(SameBits(v, e.cos)) << Hex(v);
        }
        TValue vs, vc;
        // The value routines are checked on every edge, accepted or not. Where the fast path
        // declines, the general path must give the same pinned bits.
        ValueSin(RealValue(e.x), vs);
        ValueCos(RealValue(e.x), vc);
        EXPECT_TRUE(vs.effective && SameBits(vs.value, e.sin)) << Hex(vs.value);
        EXPECT_TRUE(vc.effective && SameBits(vc.value, e.cos)) << Hex(vc.value);
    }
}

// The column passes' forms of the fast path agree with it, on records and on held values, and
// leave the degree mode to the routine.
TEST_F(ReducedSine, PassFormsFollowTheFastPath) {
    // On every edge, the pass forms must accept exactly where the fast path does, both on a TValue
    // record (Value) and on a held Extended (Held).
    for (const Edge& e : Edges) {
        SCOPED_TRACE(std::string(e.what) + " at " + Hex(e.x));
        Extended rs = 0, rc = 0, hs = 0, hc = 0;
        EXPECT_EQ(valuelib::SinPaths::Value(RealValue(e.x), rs), e.fast);
        EXPECT_EQ(valuelib::CosPaths::Value(RealValue(e.x), rc), e.fast);
        EXPECT_EQ(valuelib::SinPaths::Held(Held(e.x), hs), e.fast);
        EXPECT_EQ(valuelib::CosPaths::Held(Held(e.x), hc), e.fast);
        // For a declined edge only agreement on declining is required.
        if (!e.fast) continue;
        EXPECT_TRUE(SameBits(rs, e.sin) && SameBits(hs, e.sin));
        EXPECT_TRUE(SameBits(rc, e.cos) && SameBits(hc, e.cos));
    }
    // 0.5 is a fast-path scan argument under the default KakuMode of 1. With KakuMode 2, both the
    // sine's held form and the cosine's record form decline it, so the mode is handled by the
    // value routine. The fixture's TearDown puts the mode back.
    KakuMode = 2;
    Extended v;
    EXPECT_FALSE(valuelib::SinPaths::Held(Held(0.5L), v));
    EXPECT_FALSE(valuelib::CosPaths::Value(RealValue(0.5L), v));
}

} // namespace
