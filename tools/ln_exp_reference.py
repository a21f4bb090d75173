#!/usr/bin/env python3
# Writes the correctly rounded ln and exp references of tests/core (ln cases,
# a "// exp" line, exp cases); split them into LnReference.inc and ExpReference.inc.
# Correctly rounded ln and exp of random 80-bit values, from 80-digit decimals.
import random
from decimal import Decimal, getcontext, ROUND_FLOOR
getcontext().prec = 90
getcontext().Emax = 999999
getcontext().Emin = -999999
random.seed(17)
def to80(v):
    # v > 0 Decimal -> (sig, exp) nearest, normal range assumed
    neg = v < 0
    v = abs(v)
    e = int((v.ln() / Decimal(2).ln()).to_integral_value(ROUND_FLOOR)) - 63
    for _ in range(3):
        q = v / (Decimal(2) ** e)
        if q >= Decimal(2) ** 64: e += 1
        elif q < Decimal(2) ** 63: e -= 1
        else: break
    q = v / (Decimal(2) ** e)
    n = int(q.to_integral_value(ROUND_FLOOR))
    frac = q - n
    assert frac != Decimal("0.5")
    if frac > Decimal("0.5"): n += 1
    if n == 2 ** 64: n //= 2; e += 1
    return neg, n, e
def exact(sig, e): return Decimal(sig) * (Decimal(2) ** e)
lines = []
for i in range(120):
    sig = random.getrandbits(64) | (1 << 63)
    e = random.choice([random.randint(-16000, 16000), random.randint(-200, 200), -63, -64])
    if i < 10: e = -63; sig = (1 << 63) | random.getrandbits(random.randint(1, 40))
    if 10 <= i < 20: e = -64; sig = (1 << 64) - 1 - random.getrandbits(random.randint(1, 40))
    r = exact(sig, e).ln()
    if r == 0: continue
    neg, rs, re = to80(r)
    lines.append("    {false, 0x%016xu, %d, %s, 0x%016xu, %d}," % (sig, e, "true" if neg else "false", rs, re))
lines.append("    // exp")
for i in range(120):
    sig = random.getrandbits(64) | (1 << 63)
    neg = random.random() < 0.5
    e = random.randint(-100, -51)
    if i % 3 == 0: e = random.randint(-75, -50)
    x = exact(sig, e)
    if x >= 11356 or x <= -11355: continue
    r = (-x if neg else x).exp()
    _, rs, re = to80(r)
    lines.append("    {%s, 0x%016xu, %d, false, 0x%016xu, %d}," % ("true" if neg else "false", sig, e, rs, re))
print("\n".join(lines))
