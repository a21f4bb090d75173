"""The shipped aliases: the spellings people type for units that the unit
names and quorvan-cli's rules do not cover (American spellings, lower-case
symbols, the usual abbreviations of recipes, car brochures, data sheets
and weather reports). Regular plurals, ASCII powers ("m2"), "u" for micro,
"ohm" and "deg" come by rule and need no line; an alias's plural reads as the
alias does ("gallons" as "gallon"). quorvan-cli reads them from Aliases.txt; the window
does not. Each entry: (alias, unit name, dimension or None). The unit name
is the full name as library.py writes it; make_unit_library.py stops when it
names no unit."""

ALIASES = [
    # Length
    ("meter", "Metre (m)", None), ("kilometer", "Kilometre (km)", None), ("centimeter", "Centimetre (cm)", None),
    ("millimeter", "Millimetre (mm)", None), ("feet", "Foot (ft)", None), ("nmi", "Nautical mile (NM)", None),
    ("angstrom", "Ångström (Å)", None),
    # Area
    ("acre", "Acre (ac)", None), ("sq ft", "Square foot (ft²)", None), ("sq in", "Square inch (in²)", None),
    ("sq yd", "Square yard (yd²)", None), ("sq m", "Square metre (m²)", None), ("sqm", "Square metre (m²)", None),
    ("sq km", "Square kilometre (km²)", None), ("sq mi", "Square mile (mi²)", None),
    ("square feet", "Square foot (ft²)", None),
    # Volume and cooking: a US unit where the word names several, as US
    # recipes and US data mean it; quorvan-cli says so on standard error.
    ("liter", "Litre (L)", None), ("l", "Litre (L)", None), ("ml", "Millilitre (mL)", None),
    ("cl", "Centilitre (cL)", None), ("dl", "Decilitre (dL)", None), ("milliliter", "Millilitre (mL)", None),
    ("cc", "Cubic centimetre (cm³)", None), ("cu in", "Cubic inch (in³)", None), ("cu ft", "Cubic foot (ft³)", None),
    ("cu yd", "Cubic yard (yd³)", None), ("cu m", "Cubic metre (m³)", None),
    ("gallon", "Gallon (US)", None), ("gal", "Gallon (US)", None),
    ("quart", "Quart (US liquid)", None), ("qt", "Quart (US liquid)", None),
    ("quart", "Quart (US)", "Cooking measures"), ("qt", "Quart (US)", "Cooking measures"),
    ("pint", "Pint (US liquid)", None), ("pint", "Pint (US)", "Cooking measures"),
    ("fl oz", "Fluid ounce (US fl oz)", None), ("fl oz", "Fluid ounce (US)", "Cooking measures"),
    ("fluid ounce", "Fluid ounce (US fl oz)", None), ("fluid ounce", "Fluid ounce (US)", "Cooking measures"),
    ("tablespoon", "Tablespoon (US)", None), ("tbsp", "Tablespoon (US)", None), ("Tbsp", "Tablespoon (US)", None),
    ("teaspoon", "Teaspoon (US)", None), ("tsp", "Teaspoon (US)", None),
    ("stick", "Stick of butter (US volume)", None),
    # Every cup, so that "cup" lists them all; delete the lines of the cups you
    # never mean and "cup" is yours.
    ("cup", "Cup (US customary)", None), ("cup", "Cup (US legal)", None), ("cup", "Cup (metric)", None),
    ("cup", "Cup (UK imperial)", None), ("cup", "Cup (Japan)", None),
    # Mass
    ("kilo", "Kilogram (kg)", None), ("lbs", "Pound (lb)", None), ("mcg", "Microgram (µg)", None),
    ("ozt", "Troy ounce (oz t)", None),
    # Time
    ("sec", "Second (s)", None), ("mins", "Minute (min)", None), ("hr", "Hour (h)", None), ("days", "Day (d)", None),
    ("year", "Year (Gregorian average)", None), ("yr", "Year (Gregorian average)", None),
    ("month", "Month (average Gregorian)", None),
    # Temperature: the scales, not the differences
    ("C", "Celsius (°C)", "Temperature"), ("F", "Fahrenheit (°F)", "Temperature"),
    ("degC", "Celsius (°C)", "Temperature"), ("degF", "Fahrenheit (°F)", "Temperature"),
    ("degrees Celsius", "Celsius (°C)", "Temperature"), ("degrees Fahrenheit", "Fahrenheit (°F)", "Temperature"),
    ("degree Celsius", "Celsius (°C)", "Temperature"), ("degree Fahrenheit", "Fahrenheit (°F)", "Temperature"),
    ("centigrade", "Celsius (°C)", "Temperature"), ("kelvins", "Kelvin (K)", "Temperature"),
    # Speed, pace, fuel
    ("kph", "Kilometre per hour (km/h)", None), ("kmh", "Kilometre per hour (km/h)", None),
    ("km/hr", "Kilometre per hour (km/h)", None), ("mi/h", "Mile per hour (mph)", None),
    ("kph", "Kilometres per hour (km/h)", None), ("kmh", "Kilometres per hour (km/h)", None),
    ("km/hr", "Kilometres per hour (km/h)", None), ("mi/h", "Miles per hour (mph)", None),
    ("knot", "Knot (kn)", None), ("knot", "Knots (kn)", None), ("kts", "Knot (kn)", None), ("kts", "Knots (kn)", None),
    ("mpg", "Miles per gallon (US mpg)", None), ("l/100km", "Litres per 100 kilometres (L/100 km)", None),
    ("km/l", "Kilometres per litre (km/L)", None),
    # Acceleration: "3 g" is three times standard gravity
    ("g", "Standard gravity (g0)", "Acceleration"),
    # Energy, power and torque as car brochures and appliances write them
    ("kwh", "Kilowatt-hour (kWh)", None), ("KWH", "Kilowatt-hour (kWh)", None),
    ("BTU", "British thermal unit (BTU_IT)", None), ("Btu", "British thermal unit (BTU_IT)", None),
    ("BTU/hr", "BTU per hour (BTU/h)", None), ("Btu/h", "BTU per hour (BTU/h)", None),
    ("Cal", "Food calorie (Cal = kcal)", None),
    ("bhp", "Horsepower (mechanical hp)", None), ("whp", "Horsepower (mechanical hp)", None),
    ("lb-ft", "Pound-force foot (lbf ft)", None), ("lb ft", "Pound-force foot (lbf ft)", None),
    ("lbf-ft", "Pound-force foot (lbf ft)", None), ("in-lb", "Pound-force inch (lbf in)", None),
    ("ft-lb", "Pound-force foot (lbf ft)", "Torque"), ("ft-lb", "Foot-pound force (ft lbf)", "Energy"),
    ("ft-lbf", "Foot-pound force (ft lbf)", None),
    # Pressure in weather reports
    ("mb", "Millibar (mbar)", None), ("in Hg", "Inch of mercury (inHg)", None),
    ("kg/cm²", "Kilogram-force per square centimetre (kgf/cm²)", None),
    # Angle
    ("arcmin", "Minute of arc (′)", None), ("arcsec", "Second of arc (″)", None),
    # Data: KB as it is written for kB; the rates as data sheets write them
    ("KB", "Kilobyte (kB)", None), ("KB/s", "Kilobyte per second (kB/s)", None),
    ("kbps", "Kilobit per second (kbit/s)", None), ("Mbps", "Megabit per second (Mbit/s)", None),
    ("Gbps", "Gigabit per second (Gbit/s)", None), ("kb", "Kilobit (kbit)", None), ("Mb", "Megabit (Mbit)", None),
    ("Gb", "Gigabit (Gbit)", None),
    # Typography
    ("pt", "Point (pt DTP / PostScript)", None), ("px", "Pixel (px CSS)", None),
]
