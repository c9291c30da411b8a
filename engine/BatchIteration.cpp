// Compiled once per instruction set (Highway's foreach_target re-includes this
// file); every instruction set of the processor family is built in, the plain
// 128-bit emulation included, so that tests can compare each with the
// per-point loop.
#ifndef HWY_COMPILE_ALL_ATTAINABLE
#define HWY_COMPILE_ALL_ATTAINABLE
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/BatchIteration.cpp"
#include "hwy/foreach_target.h" // IWYU pragma: keep

#include "hwy/highway.h"

#include "engine/BatchIteration.h"
#include "engine/BoundedOrbit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#ifndef ZORUVOR_BATCHITERATION_ONCE
#define ZORUVOR_BATCHITERATION_ONCE
namespace ZoruvorMath {
namespace batch {

// Lane bookkeeping shared by every instruction set.
inline std::uint64_t bitsOf(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The "nothing saved yet" value of the cycle watch: a NaN. An orbit whose
// state has exactly these bits is not a number and never escapes, so taking
// it for a cycle gives the right result, 0.0.
constexpr std::uint64_t NothingSaved = 0x7ff8dead0000beefull;

inline double doubleOf(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Iterations between two looks at the lanes' saved states (and the stop
// flag), and between a lane's first two savings; the interval then grows by
// half each time, so a cycle is found soon after it has begun, however long.
constexpr std::int64_t BlockIterations = 16;
constexpr std::int64_t FirstInterval = 16;

// Orbits near the boundary converge to their cycle so slowly that they would
// repeat bit for bit only after thousands of steps. Every ProbeInterval
// iterations, while some lane is older than ProbeAge, a probe of ProbeLength
// steps watches each lane's closest return to its state at the probe's start
// and the product of the map's stretch on the way; a lane that came back
// close, with a contracting cycle, is handed to the exact proof that its
// orbit never escapes (provenBounded), which gives its 0.0 at once. The
// probe's arithmetic only chooses what to prove.
constexpr std::int64_t ProbeAge = 256;
constexpr std::int64_t ProbeInterval = 512;
constexpr std::int64_t ProbeLength = 64;
// A proof is tried when the return distance is below this share of
// (1 - contraction)^2, which is where it can succeed.
constexpr double ProbeTrial = 0.01;
constexpr double NoReturn = std::numeric_limits<double>::infinity();

} // namespace batch
} // namespace ZoruvorMath
#endif

HWY_BEFORE_NAMESPACE();
namespace ZoruvorMath {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// Independent groups of lanes iterated side by side, so that the latency of
// one step hides behind the other group's arithmetic.
constexpr size_t Streams = 2;

template<Formula F, class V>
HWY_INLINE void foldVector(V &x, V &y)
{
    if constexpr (F == Conjugate) {
        y = hn::Neg(y);
    } else if constexpr (F == Absolute) {
        x = hn::Abs(x);
        y = hn::Abs(y);
    } else if constexpr (F == AbsoluteImaginary) {
        y = hn::Abs(y);
    }
}

// z := z^N + C from the folded z (fx, fy) and its squares, in the grouping of
// the per-point code; 2.0 * a * b is (a + a) * b, which has the same bits.
template<int N, class V>
HWY_INLINE void stepVector(V fx, V fy, V xx, V yy, V cx, V cy, V &x, V &y)
{
    if constexpr (N == 2) {
        y = hn::Add(hn::Mul(hn::Add(fx, fx), fy), cy);
        x = hn::Add(hn::Sub(xx, yy), cx);
    } else {
        const V ax = hn::Sub(xx, yy);
        const V ay = hn::Mul(hn::Add(fx, fx), fy);
        V px, py;
        if constexpr (N == 3) {
            px = hn::Sub(hn::Mul(ax, fx), hn::Mul(ay, fy));
            py = hn::Add(hn::Mul(ax, fy), hn::Mul(ay, fx));
        } else if constexpr (N == 4) {
            px = hn::Sub(hn::Mul(ax, ax), hn::Mul(ay, ay));
            py = hn::Mul(hn::Add(ax, ax), ay);
        } else if constexpr (N == 5) {
            const V bx = hn::Sub(hn::Mul(ax, ax), hn::Mul(ay, ay));
            const V by = hn::Mul(hn::Add(ax, ax), ay);
            px = hn::Sub(hn::Mul(bx, fx), hn::Mul(by, fy));
            py = hn::Add(hn::Mul(bx, fy), hn::Mul(by, fx));
        } else {
            const V bx = hn::Sub(hn::Mul(ax, fx), hn::Mul(ay, fy));
            const V by = hn::Add(hn::Mul(ax, fy), hn::Mul(ay, fx));
            px = hn::Sub(hn::Mul(bx, bx), hn::Mul(by, by));
            py = hn::Mul(hn::Add(bx, bx), by);
        }
        x = hn::Add(px, cx);
        y = hn::Add(py, cy);
    }
}

// The lanes run on one global iteration counter; each lane remembers when
// its point started, so its own iteration count is it - start. Events (an
// escape, a lane at its limit, the end of a block) are handled in scalar code
// on the lanes stored to memory; between them only the vector step runs.
template<int N, Formula F>
bool iterateKernel(const BatchRequest &rq)
{
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    constexpr size_t MaxLanes = HWY_LANES(double);
    constexpr size_t MaxTotal = Streams * MaxLanes;
    const size_t lanes = hn::Lanes(d);
    const size_t total = Streams * lanes;

    const int maxIterations = rq.maxIterations;
    // Only where a lane takes its point: C is the point itself or the constant.
    const bool julia = rq.julia;
    if (maxIterations <= 0) {
        std::fill_n(rq.results, rq.count, 0.0);
        return true;
    }

    HWY_ALIGN double laneX[MaxTotal];
    HWY_ALIGN double laneY[MaxTotal];
    HWY_ALIGN double laneCx[MaxTotal];
    HWY_ALIGN double laneCy[MaxTotal];
    HWY_ALIGN double laneR2[MaxTotal];
    // The cycle watch: the saved state (bit patterns), the lane's next
    // saving time and its current interval (whole numbers in doubles).
    HWY_ALIGN double savedX[MaxTotal];
    HWY_ALIGN double savedY[MaxTotal];
    HWY_ALIGN double saveAt[MaxTotal];
    HWY_ALIGN double interval[MaxTotal];
    // The probe: each lane's state at its start, its closest squared return
    // distance, when that was, the stretch then and the stretch so far.
    HWY_ALIGN double probeX[MaxTotal];
    HWY_ALIGN double probeY[MaxTotal];
    HWY_ALIGN double probeBest[MaxTotal];
    HWY_ALIGN double probeBestAt[MaxTotal];
    HWY_ALIGN double probeBestStretch[MaxTotal];
    HWY_ALIGN double probeStretch[MaxTotal];
    int laneIndex[MaxTotal];
    std::int64_t laneStart[MaxTotal];

    const double nothingSaved = batch::doubleOf(batch::NothingSaved);
    int next = 0;
    int active = 0;
    std::int64_t it = 0;

    // A lane without a point iterates z = 0, C = 0, which stays 0 for ever,
    // never escapes and is never saved.
    auto assign = [&](size_t lane) {
        savedX[lane] = nothingSaved;
        savedY[lane] = nothingSaved;
        interval[lane] = double(batch::FirstInterval);
        // A lane that starts during a probe takes no part in it.
        probeX[lane] = nothingSaved;
        probeY[lane] = nothingSaved;
        probeBest[lane] = batch::NoReturn;
        probeStretch[lane] = 1.0;
        if (next < rq.count) {
            const double x = rq.xs[next];
            const double y = rq.ys[next];
            laneIndex[lane] = next++;
            laneX[lane] = x;
            laneY[lane] = y;
            laneCx[lane] = julia ? rq.cx : x;
            laneCy[lane] = julia ? rq.cy : y;
            laneStart[lane] = it;
            saveAt[lane] = double(it + 1);
            ++active;
        } else {
            laneIndex[lane] = -1;
            laneX[lane] = 0.0;
            laneY[lane] = 0.0;
            laneCx[lane] = 0.0;
            laneCy[lane] = 0.0;
            saveAt[lane] = std::numeric_limits<double>::infinity();
        }
    };
    auto finish = [&](size_t lane, double value) {
        rq.results[laneIndex[lane]] = value;
        --active;
        assign(lane);
    };
    auto nextLimit = [&]() {
        std::int64_t limit = std::numeric_limits<std::int64_t>::max();
        for (size_t lane = 0; lane < total; ++lane) {
            if (laneIndex[lane] >= 0)
                limit = std::min(limit, laneStart[lane] + maxIterations);
        }
        return limit;
    };

    for (size_t lane = 0; lane < total; ++lane)
        assign(lane);

    // Two groups of lanes in named registers (arrays of vectors end up in
    // memory with some compilers).
    V x0, x1, y0, y1, cx0, cx1, cy0, cy1, sx0, sx1, sy0, sy1, sa0, sa1, iv0, iv1;
// A pair of vectors (the two groups of lanes) from or to an array of lanes.
#define ZORUVOR_LOAD2(v, array) (v##0 = hn::Load(d, array), v##1 = hn::Load(d, (array) + lanes))
#define ZORUVOR_STORE2(v, array) (hn::Store(v##0, d, array), hn::Store(v##1, d, (array) + lanes))
#define ZORUVOR_LOAD_LANES()                                                                       \
    do {                                                                                           \
        ZORUVOR_LOAD2(x, laneX);                                                                   \
        ZORUVOR_LOAD2(y, laneY);                                                                   \
        ZORUVOR_LOAD2(cx, laneCx);                                                                 \
        ZORUVOR_LOAD2(cy, laneCy);                                                                 \
        ZORUVOR_LOAD2(sx, savedX);                                                                 \
        ZORUVOR_LOAD2(sy, savedY);                                                                 \
        ZORUVOR_LOAD2(sa, saveAt);                                                                 \
        ZORUVOR_LOAD2(iv, interval);                                                               \
    } while (false)
#define ZORUVOR_STORE_STATE()                                                                      \
    do {                                                                                           \
        ZORUVOR_STORE2(x, laneX);                                                                  \
        ZORUVOR_STORE2(y, laneY);                                                                  \
        ZORUVOR_STORE2(sx, savedX);                                                                \
        ZORUVOR_STORE2(sy, savedY);                                                                \
        ZORUVOR_STORE2(sa, saveAt);                                                                \
        ZORUVOR_STORE2(iv, interval);                                                              \
    } while (false)
    ZORUVOR_LOAD_LANES();

    const double logD = logOfExponent(N);
    const V escape = hn::Set(d, EscapeRadius2);
    const V half = hn::Set(d, 0.5);
    const hn::RebindToUnsigned<decltype(d)> du;
    // Bit for bit, so that -0.0 differs from 0.0 and a NaN can match.
    auto sameState = [&](V x, V y, V sx, V sy) {
        return hn::RebindMask(d,
            hn::And(hn::Eq(hn::BitCast(du, x), hn::BitCast(du, sx)),
                hn::Eq(hn::BitCast(du, y), hn::BitCast(du, sy))));
    };
    std::int64_t limitAt = nextLimit();

    // The folded state, its squares and squared modulus, and whether any lane
    // has escaped.
#define ZORUVOR_FOLD_AND_SQUARE()                                                                  \
    V fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;                                                      \
    foldVector<F>(fx0, fy0);                                                                       \
    foldVector<F>(fx1, fy1);                                                                       \
    const V xx0 = hn::Mul(fx0, fx0);                                                               \
    const V yy0 = hn::Mul(fy0, fy0);                                                               \
    const V xx1 = hn::Mul(fx1, fx1);                                                               \
    const V yy1 = hn::Mul(fy1, fy1);                                                               \
    const V r20 = hn::Add(xx0, yy0);                                                               \
    const V r21 = hn::Add(xx1, yy1);                                                               \
    const auto escaped = hn::Or(hn::Ge(r20, escape), hn::Ge(r21, escape))

    // The escaped lanes get their values and new points; nothing of this
    // iteration is applied yet, and it is done again for all lanes (a new
    // point may escape at once).
#define ZORUVOR_FINISH_ESCAPED()                                                                   \
    do {                                                                                           \
        ZORUVOR_STORE_STATE();                                                                     \
        hn::Store(r20, d, laneR2);                                                                 \
        hn::Store(r21, d, laneR2 + lanes);                                                         \
        for (size_t lane = 0; lane < total; ++lane) {                                              \
            if (laneIndex[lane] >= 0 && laneR2[lane] >= EscapeRadius2) {                           \
                const int n = int(it - laneStart[lane]);                                           \
                finish(lane,                                                                       \
                    calculateResult(                                                               \
                        maxIterations, maxIterations - n, laneR2[lane], double(N), logD));         \
            }                                                                                      \
        }                                                                                          \
        ZORUVOR_LOAD_LANES();                                                                      \
    } while (false)

    // The probe's vectors live in registers only during its blocks.
    V ox0, ox1, oy0, oy1, bd0, bd1, bk0, bk1, bs0, bs1, st0, st1;
#define ZORUVOR_LOAD_PROBE()                                                                       \
    do {                                                                                           \
        ZORUVOR_LOAD2(ox, probeX);                                                                 \
        ZORUVOR_LOAD2(oy, probeY);                                                                 \
        ZORUVOR_LOAD2(bd, probeBest);                                                              \
        ZORUVOR_LOAD2(bk, probeBestAt);                                                            \
        ZORUVOR_LOAD2(bs, probeBestStretch);                                                       \
        ZORUVOR_LOAD2(st, probeStretch);                                                           \
    } while (false)
#define ZORUVOR_STORE_PROBE()                                                                      \
    do {                                                                                           \
        ZORUVOR_STORE2(bd, probeBest);                                                             \
        ZORUVOR_STORE2(bk, probeBestAt);                                                           \
        ZORUVOR_STORE2(bs, probeBestStretch);                                                      \
        ZORUVOR_STORE2(st, probeStretch);                                                          \
    } while (false)
    // The squared stretch of one step at squared modulus r2: N^2 r2^(N-1).
    const V exponentSquared = hn::Set(d, double(N * N));
    auto stretchAt = [&](V r2) {
        V g = hn::Mul(exponentSquared, r2);
        for (int k = 2; k < N; ++k)
            g = hn::Mul(g, r2);
        return g;
    };
    const V one = hn::Set(d, 1.0);

    bool probing = false;
    std::int64_t probeStart = 0;
    std::int64_t probeEnd = 0;
    std::int64_t nextProbe = batch::ProbeInterval;

    while (active > 0) {
        const std::int64_t blockEnd = it + batch::BlockIterations;
        if (!probing) {
            const std::int64_t end = std::min(blockEnd, limitAt);
            while (it < end) {
                ZORUVOR_FOLD_AND_SQUARE();
                if (HWY_UNLIKELY(!hn::AllFalse(d, escaped))) {
                    ZORUVOR_FINISH_ESCAPED();
                    continue;
                }
                stepVector<N>(fx0, fy0, xx0, yy0, cx0, cy0, x0, y0);
                stepVector<N>(fx1, fy1, xx1, yy1, cx1, cy1, x1, y1);
                ++it;
            }
        } else {
            // The same steps, watching each lane's returns to its start.
            const std::int64_t end = std::min(std::min(blockEnd, limitAt), probeEnd);
            ZORUVOR_LOAD_PROBE();
            V now = hn::Set(d, double(it));
            while (it < end) {
                ZORUVOR_FOLD_AND_SQUARE();
                if (HWY_UNLIKELY(!hn::AllFalse(d, escaped))) {
                    ZORUVOR_STORE_PROBE();
                    ZORUVOR_FINISH_ESCAPED();
                    ZORUVOR_LOAD_PROBE();
                    continue;
                }
                st0 = hn::Mul(st0, stretchAt(r20));
                st1 = hn::Mul(st1, stretchAt(r21));
                stepVector<N>(fx0, fy0, xx0, yy0, cx0, cy0, x0, y0);
                stepVector<N>(fx1, fy1, xx1, yy1, cx1, cy1, x1, y1);
                ++it;
                now = hn::Add(now, one);
                const V dx0 = hn::Sub(x0, ox0);
                const V dy0 = hn::Sub(y0, oy0);
                const V dx1 = hn::Sub(x1, ox1);
                const V dy1 = hn::Sub(y1, oy1);
                const V d20 = hn::MulAdd(dx0, dx0, hn::Mul(dy0, dy0));
                const V d21 = hn::MulAdd(dx1, dx1, hn::Mul(dy1, dy1));
                const auto closer0 = hn::Lt(d20, bd0);
                const auto closer1 = hn::Lt(d21, bd1);
                bd0 = hn::IfThenElse(closer0, d20, bd0);
                bd1 = hn::IfThenElse(closer1, d21, bd1);
                bk0 = hn::IfThenElse(closer0, now, bk0);
                bk1 = hn::IfThenElse(closer1, now, bk1);
                bs0 = hn::IfThenElse(closer0, st0, bs0);
                bs1 = hn::IfThenElse(closer1, st1, bs1);
            }
            ZORUVOR_STORE_PROBE();
        }

        if (it >= limitAt) {
            // Lanes that used up the limit are inside: 0.0.
            ZORUVOR_STORE_STATE();
            for (size_t lane = 0; lane < total; ++lane) {
                if (laneIndex[lane] >= 0 && it - laneStart[lane] >= maxIterations)
                    finish(lane, 0.0);
            }
            ZORUVOR_LOAD_LANES();
            limitAt = nextLimit();
        }

        if (probing && it >= probeEnd) {
            // Lanes that came back close to where they were, on a contracting
            // cycle, are tried; what the proof confirms never escapes.
            probing = false;
            ZORUVOR_STORE_STATE();
            bool proven = false;
            for (size_t lane = 0; lane < total; ++lane) {
                if (laneIndex[lane] < 0 || !(probeBest[lane] < batch::NoReturn))
                    continue;
                const double contraction = std::sqrt(probeBestStretch[lane]);
                const double distance = std::sqrt(probeBest[lane]);
                const double room = 1.0 - contraction;
                if (contraction < 1.0 && distance < batch::ProbeTrial * room * room
                    && provenBounded<N, F>(probeX[lane], probeY[lane], laneCx[lane], laneCy[lane],
                        int(std::int64_t(probeBestAt[lane]) - probeStart), distance, contraction)) {
                    finish(lane, 0.0);
                    proven = true;
                    if (rq.provenInside)
                        ++*rq.provenInside;
                }
            }
            if (proven) {
                ZORUVOR_LOAD_LANES();
                limitAt = nextLimit();
            }
        }

        if (it == blockEnd) {
            if (stopRequested(rq.stop))
                return false;
            if (!rq.watchCycles)
                continue;
            // A lane back at exactly a state it had before is periodic and
            // can never escape. States are saved at growing intervals, so a
            // cycle of any length is found once it has begun.
            const auto same = hn::Or(sameState(x0, y0, sx0, sy0), sameState(x1, y1, sx1, sy1));
            if (HWY_UNLIKELY(!hn::AllFalse(d, same))) {
                ZORUVOR_STORE_STATE();
                for (size_t lane = 0; lane < total; ++lane) {
                    if (laneIndex[lane] >= 0
                        && batch::bitsOf(laneX[lane]) == batch::bitsOf(savedX[lane])
                        && batch::bitsOf(laneY[lane]) == batch::bitsOf(savedY[lane]))
                        finish(lane, 0.0);
                }
                ZORUVOR_LOAD_LANES();
                limitAt = nextLimit();
            }
            const V now = hn::Set(d, double(it));
            const auto save0 = hn::Ge(now, sa0);
            const auto save1 = hn::Ge(now, sa1);
            sx0 = hn::IfThenElse(save0, x0, sx0);
            sy0 = hn::IfThenElse(save0, y0, sy0);
            sx1 = hn::IfThenElse(save1, x1, sx1);
            sy1 = hn::IfThenElse(save1, y1, sy1);
            sa0 = hn::IfThenElse(save0, hn::Add(now, iv0), sa0);
            sa1 = hn::IfThenElse(save1, hn::Add(now, iv1), sa1);
            iv0 = hn::IfThenElse(save0, hn::Add(iv0, hn::Mul(iv0, half)), iv0);
            iv1 = hn::IfThenElse(save1, hn::Add(iv1, hn::Mul(iv1, half)), iv1);

            if (!probing && it >= nextProbe) {
                nextProbe = it + batch::ProbeInterval;
                bool old = false;
                for (size_t lane = 0; lane < total; ++lane)
                    old = old || (laneIndex[lane] >= 0 && it - laneStart[lane] >= batch::ProbeAge);
                if (old) {
                    ZORUVOR_STORE_STATE();
                    for (size_t lane = 0; lane < total; ++lane) {
                        const bool used = laneIndex[lane] >= 0;
                        probeX[lane] = used ? laneX[lane] : nothingSaved;
                        probeY[lane] = used ? laneY[lane] : nothingSaved;
                        probeBest[lane] = batch::NoReturn;
                        probeBestAt[lane] = double(it);
                        probeBestStretch[lane] = 1.0;
                        probeStretch[lane] = 1.0;
                    }
                    probing = true;
                    probeStart = it;
                    probeEnd = it + batch::ProbeLength;
                }
            }
        }
    }
    return true;
#undef ZORUVOR_LOAD_LANES
#undef ZORUVOR_STORE_STATE
#undef ZORUVOR_FINISH_ESCAPED
#undef ZORUVOR_LOAD_PROBE
#undef ZORUVOR_STORE_PROBE
#undef ZORUVOR_FOLD_AND_SQUARE
#undef ZORUVOR_LOAD2
#undef ZORUVOR_STORE2
}

template<Formula F>
bool iterateWithExponent(const BatchRequest &rq)
{
    switch (rq.exponent) {
    case 2:
        return iterateKernel<2, F>(rq);
    case 3:
        return iterateKernel<3, F>(rq);
    case 4:
        return iterateKernel<4, F>(rq);
    case 5:
        return iterateKernel<5, F>(rq);
    default:
        return iterateKernel<6, F>(rq);
    }
}

bool IterateBatch(const BatchRequest &rq)
{
    switch (rq.formula) {
    case Conjugate:
        return iterateWithExponent<Conjugate>(rq);
    case Absolute:
        return iterateWithExponent<Absolute>(rq);
    case AbsoluteImaginary:
        return iterateWithExponent<AbsoluteImaginary>(rq);
    default:
        return iterateWithExponent<Normal>(rq);
    }
}

const char *TargetName()
{
    return hwy::TargetName(HWY_TARGET);
}

} // namespace HWY_NAMESPACE
} // namespace ZoruvorMath
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace ZoruvorMath {

HWY_EXPORT(IterateBatch);
HWY_EXPORT(TargetName);

bool iterateBatch(const BatchRequest &request)
{
    if (request.count <= 0)
        return !stopRequested(request.stop);
    return HWY_DYNAMIC_DISPATCH(IterateBatch)(request);
}

std::vector<std::int64_t> batchTargets()
{
    std::vector<std::int64_t> targets;
    for (std::int64_t t = hwy::SupportedTargets() & HWY_TARGETS; t != 0; t &= t - 1)
        targets.push_back(t & ~(t - 1));
    // Highway's bits grow toward the simpler sets; list the best last.
    std::reverse(targets.begin(), targets.end());
    return targets;
}

const char *batchTargetName()
{
    return HWY_DYNAMIC_DISPATCH(TargetName)();
}

} // namespace ZoruvorMath
#endif
