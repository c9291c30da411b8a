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

#include <algorithm>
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

// Iterations between two looks at the lanes' saved values (and the stop
// flag). A cycle is found at most a few blocks late.
constexpr std::int64_t BlockIterations = 32;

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
template<int N, Formula F, bool Julia>
bool iterateKernel(const BatchRequest &rq)
{
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    constexpr size_t MaxLanes = HWY_LANES(double);
    constexpr size_t MaxTotal = Streams * MaxLanes;
    const size_t lanes = hn::Lanes(d);
    const size_t total = Streams * lanes;

    const int maxIterations = rq.maxIterations;
    if (maxIterations <= 0) {
        std::fill_n(rq.results, rq.count, 0.0);
        return true;
    }

    HWY_ALIGN double laneX[MaxTotal];
    HWY_ALIGN double laneY[MaxTotal];
    HWY_ALIGN double laneCx[MaxTotal];
    HWY_ALIGN double laneCy[MaxTotal];
    HWY_ALIGN double laneR2[MaxTotal];
    int laneIndex[MaxTotal];
    std::int64_t laneStart[MaxTotal];
    std::int64_t laneSaveAt[MaxTotal];
    std::int64_t laneInterval[MaxTotal];
    std::uint64_t savedX[MaxTotal];
    std::uint64_t savedY[MaxTotal];

    int next = 0;
    int active = 0;
    std::int64_t it = 0;

    // A lane without a point iterates z = 0, C = 0, which stays 0 for ever
    // and never escapes.
    auto assign = [&](size_t lane) {
        if (next < rq.count) {
            const double x = rq.xs[next];
            const double y = rq.ys[next];
            laneIndex[lane] = next++;
            laneX[lane] = x;
            laneY[lane] = y;
            laneCx[lane] = Julia ? rq.cx : x;
            laneCy[lane] = Julia ? rq.cy : y;
            laneStart[lane] = it;
            laneSaveAt[lane] = it + 1;
            laneInterval[lane] = batch::BlockIterations;
            savedX[lane] = batch::NothingSaved;
            savedY[lane] = batch::NothingSaved;
            ++active;
        } else {
            laneIndex[lane] = -1;
            laneX[lane] = 0.0;
            laneY[lane] = 0.0;
            laneCx[lane] = 0.0;
            laneCy[lane] = 0.0;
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

    V x[Streams], y[Streams], cx[Streams], cy[Streams];
    auto load = [&]() {
        for (size_t s = 0; s < Streams; ++s) {
            x[s] = hn::Load(d, laneX + s * lanes);
            y[s] = hn::Load(d, laneY + s * lanes);
            cx[s] = hn::Load(d, laneCx + s * lanes);
            cy[s] = hn::Load(d, laneCy + s * lanes);
        }
    };
    auto storeState = [&]() {
        for (size_t s = 0; s < Streams; ++s) {
            hn::Store(x[s], d, laneX + s * lanes);
            hn::Store(y[s], d, laneY + s * lanes);
        }
    };
    load();

    const V escape = hn::Set(d, EscapeRadius2);
    std::int64_t limitAt = nextLimit();

    while (active > 0) {
        const std::int64_t blockEnd = it + batch::BlockIterations;
        const std::int64_t end = std::min(blockEnd, limitAt);
        while (it < end) {
            V fx[Streams], fy[Streams], xx[Streams], yy[Streams], r2[Streams];
            for (size_t s = 0; s < Streams; ++s) {
                fx[s] = x[s];
                fy[s] = y[s];
                foldVector<F>(fx[s], fy[s]);
                xx[s] = hn::Mul(fx[s], fx[s]);
                yy[s] = hn::Mul(fy[s], fy[s]);
                r2[s] = hn::Add(xx[s], yy[s]);
            }
            auto escaped = hn::Ge(r2[0], escape);
            for (size_t s = 1; s < Streams; ++s)
                escaped = hn::Or(escaped, hn::Ge(r2[s], escape));
            if (HWY_UNLIKELY(!hn::AllFalse(d, escaped))) {
                // Nothing of this iteration is applied yet: the escaped lanes
                // get their values and new points, and the iteration is done
                // again for all lanes (a new point may escape at once).
                storeState();
                for (size_t s = 0; s < Streams; ++s)
                    hn::Store(r2[s], d, laneR2 + s * lanes);
                for (size_t lane = 0; lane < total; ++lane) {
                    if (laneIndex[lane] >= 0 && laneR2[lane] >= EscapeRadius2) {
                        const int n = int(it - laneStart[lane]);
                        finish(lane,
                            calculateResult(
                                maxIterations, maxIterations - n, laneR2[lane], double(N)));
                    }
                }
                load();
                continue;
            }
            for (size_t s = 0; s < Streams; ++s)
                stepVector<N>(fx[s], fy[s], xx[s], yy[s], cx[s], cy[s], x[s], y[s]);
            ++it;
        }

        if (it >= limitAt) {
            // Lanes that used up the limit are inside: 0.0.
            storeState();
            for (size_t lane = 0; lane < total; ++lane) {
                if (laneIndex[lane] >= 0 && it - laneStart[lane] >= maxIterations)
                    finish(lane, 0.0);
            }
            load();
            limitAt = nextLimit();
        }

        if (it == blockEnd) {
            if (stopRequested(rq.stop))
                return false;
            // A lane back at exactly a state it had before is periodic and
            // can never escape. States are saved at growing intervals, so a
            // cycle of any length is found once it has begun.
            storeState();
            bool changed = false;
            for (size_t lane = 0; lane < total; ++lane) {
                if (laneIndex[lane] < 0)
                    continue;
                const std::uint64_t bx = batch::bitsOf(laneX[lane]);
                const std::uint64_t by = batch::bitsOf(laneY[lane]);
                if (bx == savedX[lane] && by == savedY[lane]) {
                    finish(lane, 0.0);
                    changed = true;
                } else if (it >= laneSaveAt[lane]) {
                    savedX[lane] = bx;
                    savedY[lane] = by;
                    laneSaveAt[lane] = it + laneInterval[lane];
                    laneInterval[lane] *= 2;
                }
            }
            if (changed) {
                load();
                limitAt = nextLimit();
            }
        }
    }
    return true;
}

template<bool Julia, Formula F>
bool iterateWithExponent(const BatchRequest &rq)
{
    switch (rq.exponent) {
    case 2:
        return iterateKernel<2, F, Julia>(rq);
    case 3:
        return iterateKernel<3, F, Julia>(rq);
    case 4:
        return iterateKernel<4, F, Julia>(rq);
    case 5:
        return iterateKernel<5, F, Julia>(rq);
    default:
        return iterateKernel<6, F, Julia>(rq);
    }
}

template<bool Julia>
bool iterateWithFormula(const BatchRequest &rq)
{
    switch (rq.formula) {
    case Conjugate:
        return iterateWithExponent<Julia, Conjugate>(rq);
    case Absolute:
        return iterateWithExponent<Julia, Absolute>(rq);
    case AbsoluteImaginary:
        return iterateWithExponent<Julia, AbsoluteImaginary>(rq);
    default:
        return iterateWithExponent<Julia, Normal>(rq);
    }
}

bool IterateBatch(const BatchRequest &rq)
{
    return rq.julia ? iterateWithFormula<true>(rq) : iterateWithFormula<false>(rq);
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
