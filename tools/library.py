"""The unit definitions of Quorvan's shipped library, dimension by dimension.

lin(name, size in SI, GNU units expression, definition text, source) adds a
linear unit; coef(...) gives factor, offset and power directly. A GNU units
expression holding {x} is the whole expression of the value x in that unit;
any other expression is read as '({x}) (expression)'.
"""
from unitlib import F, PI, Dimension, prefixed, decimal_text

# ---- exact defining numbers --------------------------------------------------
# SI 2019 defining constants
C_LIGHT = F(299792458)            # m/s
H_PLANCK = F("6.62607015e-34")    # J s
E_CHARGE = F("1.602176634e-19")   # C
K_BOLTZ = F("1.380649e-23")       # J/K
N_AVO = F("6.02214076e23")        # 1/mol
# International yard and pound (1959)
INCH = F("0.0254")
FOOT = 12 * INCH
YARD = 3 * FOOT
MILE = 5280 * FOOT
POUND = F("0.45359237")
GRAIN = POUND / 7000
OUNCE = POUND / 16
G0 = F("9.80665")                 # standard gravity, CGPM 1901
US_SURVEY_FOOT = F(1200, 3937)
US_GALLON = 231 * INCH ** 3
UK_GALLON = F("4.54609e-3")
LITRE = F(1, 1000)
MINUTE, HOUR, DAY = 60, 3600, 86400
JULIAN_YEAR = F("365.25") * DAY
AU = F(149597870700)              # IAU 2012 B2
LIGHT_YEAR = C_LIGHT * JULIAN_YEAR
PARSEC = AU * 648000 / PI         # IAU 2015 B2
CAL_TH = F("4.184")
CAL_IT = F("4.1868")
LBF = POUND * G0
KGF = G0

# ---- measured values (CODATA 2022, IAU 2015 nominal) ---------------------------
DALTON = F("1.66053906892e-27")   # kg
BOHR_RADIUS = F("5.29177210544e-11")  # m
HARTREE = F("4.3597447222060e-18")    # J
G_NEWTON = F("6.67430e-11")
SOLAR_MASS = F("1.3271244e20") / G_NEWTON
EARTH_MASS = F("3.986004e14") / G_NEWTON
# GNU units 2.22 carries CODATA 2018 and other measured values; the test allows
# these units the stated tolerance instead of 1e-14.
TOL_CODATA = ("1e-8", "measured constant: CODATA 2022 here, CODATA 2018 in GNU units 2.22")
TOL_SUN = ("1e-8", "measured: IAU 2015 nominal GM(Sun) here, a TDB ephemeris value in GNU units 2.22")
TOL_EARTH = ("1e-6", "measured: IAU 2015 nominal GM(Earth) here, an ephemeris value in GNU units 2.22")

GROUPS = []
DEFAULT_DIMENSION = "Length"


def group(label, *dims):
    GROUPS.append((label, list(dims)))


# ---- Length --------------------------------------------------------------------
length = Dimension("Length", "Length.txt", "metre (m), the SI base unit of length", "m", "m")
L = length
L.sep("SI")
L.lin("Kilometre (km)", 1000, "km")
L.lin("Metre (m)", 1, "m", "SI base unit: the length light travels in vacuum in 1/299792458 s", mark="<")
L.lin("Decimetre (dm)", F(1, 10), "dm")
L.lin("Centimetre (cm)", F(1, 100), "cm")
L.lin("Millimetre (mm)", F(1, 1000), "mm")
L.lin("Micrometre (µm)", F(1, 10**6), "micrometer")
L.lin("Nanometre (nm)", F(1, 10**9), "nm")
L.lin("Picometre (pm)", F(1, 10**12), "pm")
L.sep("Metric non-SI")
L.lin("Micron (µ)", F(1, 10**6), "micron", "1 micron = 1 µm exactly (old name)", "CGPM")
L.lin("Ångström (Å)", F(1, 10**10), "angstrom", "1 Å = 0.1 nm exactly", "SI-acc")
L.lin("Fermi (fm)", F(1, 10**15), "fermi", "1 fermi = 1 fm = 1E-15 m exactly", "CGPM")
L.lin("Scandinavian mile (mil)", 10000, "10 km", "1 mil = 10 km exactly", "trad")
L.sep("Imperial and US (international)")
L.lin("Inch (in)", INCH, "inch", "1 in = 2.54 cm exactly", "YP")
L.lin("Foot (ft)", FOOT, "ft", "1 ft = 12 in = 0.3048 m exactly", "YP", mark=">")
L.lin("Yard (yd)", YARD, "yard", "1 yd = 3 ft = 0.9144 m exactly", "YP")
L.lin("Mile (mi)", MILE, "mile", "1 mi = 5280 ft = 1609.344 m exactly", "YP")
L.lin("Thou / mil (th)", INCH / 1000, "mil", "1 thou = 0.001 in = 25.4 µm exactly", "YP")
L.lin("Barleycorn", INCH / 3, "barleycorn", "1 barleycorn = 1/3 in exactly", "trad")
L.lin("Hand (hh)", 4 * INCH, "hand", "1 hand = 4 in exactly", "NIST")
L.lin("Span", 9 * INCH, "span", "1 span = 9 in exactly", "trad")
L.lin("Cubit", 18 * INCH, "18 inch", "1 cubit = 18 in (traditional English cubit)", "trad")
L.lin("Ell (English)", 45 * INCH, "ell", "1 English ell = 45 in exactly", "trad")
L.lin("Link (li)", FOOT * F(66, 100), "link", "1 link = 1/100 chain = 0.66 ft exactly", "H44")
L.lin("Rod / pole / perch (rd)", FOOT * F(33, 2), "rod", "1 rod = 16.5 ft exactly", "H44")
L.lin("Chain (ch)", 66 * FOOT, "chain", "1 chain = 66 ft = 4 rods exactly", "H44")
L.lin("Furlong (fur)", 660 * FOOT, "furlong", "1 furlong = 10 chains = 660 ft exactly", "H44")
L.lin("League (lea)", 3 * MILE, "league", "1 league = 3 mi exactly", "H44")
L.lin("Rack unit (U)", F(7, 4) * INCH, "U", "1 U = 1.75 in exactly (EIA-310)", "trad")
L.sep("US survey (before 2023)")
L.lin("US survey foot (ftUS)", US_SURVEY_FOOT, "surveyfoot", "1 ftUS = 1200/3937 m exactly", "H44")
L.lin("US survey mile", 5280 * US_SURVEY_FOOT, "5280 surveyfoot", "1 survey mile = 5280 ftUS exactly", "H44")
L.lin("US survey chain", 66 * US_SURVEY_FOOT, "66 surveyfoot", "1 survey chain = 66 ftUS exactly", "H44")
L.sep("Nautical")
L.lin("Nautical mile (NM)", 1852, "nauticalmile", "1 NM = 1852 m exactly", "SI-acc")
L.lin("Cable (international)", F(1852, 10), "0.1 nauticalmile", "1 cable = 0.1 NM = 185.2 m exactly", "trad")
L.lin("Fathom (ftm)", 6 * FOOT, "fathom", "1 fathom = 6 ft exactly", "H44")
L.lin("Admiralty mile (UK nautical mile)", 6080 * FOOT, "6080 ft", "1 Admiralty mile = 6080 ft exactly", "trad")
L.sep("Astronomical")
L.lin("Astronomical unit (au)", AU, "au", "1 au = 149597870700 m exactly (IAU 2012)", "IAU")
L.lin("Light-second", C_LIGHT, "c s", "1 light-second = 299792458 m exactly", "SI")
L.lin("Light-year (ly)", LIGHT_YEAR, "lightyear", "1 ly = c x 365.25 d = 9460730472580800 m exactly", "IAU")
L.lin("Parsec (pc)", PARSEC, "648000/pi au", "1 pc = 648000/pi au exactly (IAU 2015)", "IAU")
L.lin("Kiloparsec (kpc)", 1000 * PARSEC, "648000000/pi au", "1 kpc = 1000 pc", "IAU")
L.lin("Megaparsec (Mpc)", 10**6 * PARSEC, "648000000000/pi au", "1 Mpc = 1000000 pc", "IAU")
L.sep("Atomic (measured)")
L.lin("Bohr radius (a0)", BOHR_RADIUS, "bohrradius", "1 a0 = 5.29177210544E-11 m (measured)", "CODATA", tol=TOL_CODATA)

# ---- Mass ----------------------------------------------------------------------
mass = Dimension("Mass", "Mass.txt", "kilogram (kg), the SI base unit of mass", "kg", "kg")
M = mass
M.sep("SI")
M.lin("Tonne (t)", 1000, "tonne", "1 t = 1000 kg exactly", "SI-acc")
M.lin("Kilogram (kg)", 1, "kg", "SI base unit, fixed by the Planck constant", mark="<")
M.lin("Gram (g)", F(1, 1000), "g")
M.lin("Milligram (mg)", F(1, 10**6), "mg")
M.lin("Microgram (µg)", F(1, 10**9), "microgram")
M.lin("Nanogram (ng)", F(1, 10**12), "ng")
M.sep("Metric non-SI")
M.lin("Quintal (q)", 100, "quintal", "1 quintal = 100 kg exactly", "trad")
M.lin("Metric carat (ct)", F(2, 10000), "metriccarat", "1 ct = 200 mg exactly", "NIST")
M.sep("Avoirdupois (imperial and US)")
M.lin("Pound (lb)", POUND, "lb", "1 lb = 0.45359237 kg exactly", "YP", mark=">")
M.lin("Ounce (oz)", OUNCE, "oz", "1 oz = 1/16 lb = 28.349523125 g exactly", "YP")
M.lin("Dram (dr)", OUNCE / 16, "dram", "1 dr = 1/16 oz exactly", "YP")
M.lin("Grain (gr)", GRAIN, "grain", "1 gr = 1/7000 lb = 64.79891 mg exactly", "YP")
M.lin("Stone (st)", 14 * POUND, "stone", "1 st = 14 lb exactly", "UK")
M.lin("Quarter (UK 28 lb)", 28 * POUND, "28 lb", "1 quarter = 28 lb exactly", "UK")
M.lin("Hundredweight long (UK cwt)", 112 * POUND, "longhundredweight", "1 long cwt = 112 lb exactly", "UK")
M.lin("Hundredweight short (US cwt)", 100 * POUND, "shorthundredweight", "1 short cwt = 100 lb exactly", "H44")
M.lin("Ton long (UK)", 2240 * POUND, "longton", "1 long ton = 2240 lb exactly", "UK")
M.lin("Ton short (US)", 2000 * POUND, "shortton", "1 short ton = 2000 lb exactly", "H44")
M.lin("Kip (kilopound)", 1000 * POUND, "1000 lb", "1 kip = 1000 lb exactly", "NIST")
M.lin("Slug", LBF / FOOT, "slug", "1 slug = 1 lbf s²/ft = 0.45359237 kg x 9.80665 / 0.3048", "NIST")
M.sep("Troy and apothecaries'")
M.lin("Troy ounce (oz t)", 480 * GRAIN, "troyounce", "1 oz t = 480 gr = 31.1034768 g exactly", "H44")
M.lin("Troy pound (lb t)", 5760 * GRAIN, "troypound", "1 lb t = 12 oz t = 5760 gr exactly", "H44")
M.lin("Pennyweight (dwt)", 24 * GRAIN, "pennyweight", "1 dwt = 24 gr exactly", "H44")
M.lin("Scruple (apothecaries')", 20 * GRAIN, "scruple", "1 scruple = 20 gr exactly", "H44")
M.lin("Dram (apothecaries')", 60 * GRAIN, "apdram", "1 apothecaries' dram = 60 gr exactly", "H44")
M.sep("Other")
M.lin("Tola", 180 * GRAIN, "tola", "1 tola = 180 gr = 11.6638038 g exactly", "trad")
M.sep("Atomic and astronomical (measured)")
M.lin("Dalton / atomic mass unit (Da)", DALTON, "dalton", "1 Da = 1.66053906892E-27 kg (measured)", "CODATA", tol=TOL_CODATA)
M.lin("Earth mass", EARTH_MASS, "earthmass", "GM(Earth) 3.986004E14 m³/s² / G 6.67430E-11 (measured)", "IAU-nom", tol=TOL_EARTH)
M.lin("Solar mass", SOLAR_MASS, "solarmass", "GM(Sun) 1.3271244E20 m³/s² / G 6.67430E-11 (measured)", "IAU-nom", tol=TOL_SUN)

# ---- Temperature ---------------------------------------------------------------
temperature = Dimension(
    "Temperature", "Temperature.txt", "kelvin (K), the SI base unit of temperature", "K", "K",
    about=["Scales with an offset: Celsius = K - 273.15, Fahrenheit = 1.8 K - 459.67.",
           "Delisle counts downwards, so its factor is negative."])
T = temperature
T.sep("SI")
T.coef("Kelvin (K)", 1, 0, 1, "tempK({x})", "SI base unit, fixed by the Boltzmann constant", "SI")
T.coef("Celsius (°C)", 1, F("-273.15"), 1, "tempC({x})", "°C = K - 273.15 exactly", "SI", mark="<")
T.sep("Imperial and US")
T.coef("Fahrenheit (°F)", F(9, 5), F("-459.67"), 1, "tempF({x})", "°F = 1.8 x K - 459.67 exactly (°F = 1.8 x °C + 32)", "NIST", mark=">")
T.coef("Rankine (°R)", F(9, 5), 0, 1, "tempR({x})", "°R = 1.8 x K exactly", "NIST")
T.sep("Historic")
T.coef("Réaumur (°Ré)", F(4, 5), F("-218.52"), 1, "tempreaumur({x})", "°Ré = 0.8 x (K - 273.15) exactly", "trad")
T.coef("Delisle (°De)", F(-3, 2), F("559.725"), 1, "tempC(100 - 2/3*({x}))", "°De = (373.15 - K) x 1.5 exactly", "trad")
T.coef("Newton (°N)", F(33, 100), F("-90.1395"), 1, "tempC(({x})*100/33)", "°N = 0.33 x (K - 273.15) exactly", "trad")
T.coef("Rømer (°Rø)", F(21, 40), F("-135.90375"), 1, "tempC((({x}) - 7.5)*40/21)", "°Rø = 21/40 x (K - 273.15) + 7.5 exactly", "trad")

# ---- Fuel economy --------------------------------------------------------------
fuel = Dimension(
    "Fuel economy", "FuelEconomy.txt", "litres per 100 kilometres (L/100 km)", "L/100 km", "L/(100 km)",
    about=["Distance per fuel grows as consumption shrinks: those units have power -1,",
           "so for example mpg (US) = 235.2145833... / q."])
FE = fuel
FE.sep("Consumption (fuel per distance)")
FE.coef("Litres per 100 kilometres (L/100 km)", 1, 0, 1, "L/(100 km)", "base unit", "SI-acc", mark=">")
FE.coef("Litres per kilometre (L/km)", F(1, 100), 0, 1, "L/km", "1 L/km = 100 L/100 km", "SI-acc")
FE.coef("Gallons (US) per 100 miles", (100 * MILE / US_GALLON) / (100 * 1000 / LITRE), 0, 1,
        "gallon/(100 mile)", "1 US gal = 231 in³, 1 mi = 1609.344 m, exactly", "H44")
FE.coef("Gallons (UK) per 100 miles", (100 * MILE / UK_GALLON) / (100 * 1000 / LITRE), 0, 1,
        "brgallon/(100 mile)", "1 UK gal = 4.54609 L, 1 mi = 1609.344 m, exactly", "UK")
FE.sep("Economy (distance per fuel, power -1)")
FE.coef("Kilometres per litre (km/L)", 100, 0, -1, "1/(({x}) km/L)", "km/L = 100 / (L/100 km) exactly", "SI-acc")
FE.coef("Miles per gallon (US mpg)", 100 * (US_GALLON / LITRE) / (MILE / 1000), 0, -1,
        "1/(({x}) mile/gallon)", "mpg(US) = 100 x 3.785411784 / 1.609344 / (L/100 km)", "H44", mark="<")
FE.coef("Miles per gallon (UK mpg)", 100 * (UK_GALLON / LITRE) / (MILE / 1000), 0, -1,
        "1/(({x}) mile/brgallon)", "mpg(UK) = 100 x 4.54609 / 1.609344 / (L/100 km)", "UK")
FE.coef("Miles per litre", 100 / (MILE / 1000), 0, -1,
        "1/(({x}) mile/L)", "mi/L = 100 / 1.609344 / (L/100 km)", "YP")
FE.coef("Kilometres per gallon (US)", 100 * (US_GALLON / LITRE), 0, -1,
        "1/(({x}) km/gallon)", "km/gal(US) = 100 x 3.785411784 / (L/100 km)", "H44")

group("Everyday", length, mass, temperature, fuel)
