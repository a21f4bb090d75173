"""The shipped aliases: the spellings people type for units that the unit
names do not cover (plurals, American spellings, lower-case symbols, the
usual abbreviations). quorvan-cli reads them from Aliases.txt; the window
does not. Each entry: (alias, unit name, dimension or None). The unit name
is the full name as library.py writes it; make_unit_library.py stops when it
names no unit."""

ALIASES = [
    # Length
    ("meter", "Metre (m)", None), ("meters", "Metre (m)", None), ("metres", "Metre (m)", None),
    ("kilometer", "Kilometre (km)", None), ("kilometers", "Kilometre (km)", None),
    ("kilometres", "Kilometre (km)", None),
    ("centimeter", "Centimetre (cm)", None), ("centimeters", "Centimetre (cm)", None),
    ("centimetres", "Centimetre (cm)", None),
    ("millimeter", "Millimetre (mm)", None), ("millimeters", "Millimetre (mm)", None),
    ("millimetres", "Millimetre (mm)", None),
    ("feet", "Foot (ft)", None), ("inches", "Inch (in)", None), ("yards", "Yard (yd)", None),
    ("miles", "Mile (mi)", None), ("nmi", "Nautical mile (NM)", None),
    # Area
    ("acre", "Acre (ac)", None), ("acres", "Acre (ac)", None), ("hectares", "Hectare (ha)", None),
    # Volume and cooking
    ("liter", "Litre (L)", None), ("liters", "Litre (L)", None), ("litres", "Litre (L)", None),
    ("l", "Litre (L)", None), ("ml", "Millilitre (mL)", None), ("cl", "Centilitre (cL)", None),
    ("dl", "Decilitre (dL)", None),
    ("milliliter", "Millilitre (mL)", None), ("milliliters", "Millilitre (mL)", None),
    ("millilitres", "Millilitre (mL)", None),
    ("gallons", "Gallon (US)", None),
    # Every cup, so that "cup" lists them all; delete the lines of the cups you
    # never mean and "cup" is yours.
    ("cup", "Cup (US customary)", None), ("cup", "Cup (US legal)", None), ("cup", "Cup (metric)", None),
    ("cup", "Cup (UK imperial)", None), ("cup", "Cup (Japan)", None),
    ("cups", "Cup (US customary)", None), ("cups", "Cup (US legal)", None), ("cups", "Cup (metric)", None),
    ("cups", "Cup (UK imperial)", None), ("cups", "Cup (Japan)", None),
    # Mass
    ("grams", "Gram (g)", None), ("kilograms", "Kilogram (kg)", None), ("kilos", "Kilogram (kg)", None),
    ("pounds", "Pound (lb)", None), ("lbs", "Pound (lb)", None), ("ounces", "Ounce (oz)", None),
    # Time
    ("seconds", "Second (s)", None), ("sec", "Second (s)", None), ("minutes", "Minute (min)", None),
    ("hours", "Hour (h)", None), ("hr", "Hour (h)", None), ("days", "Day (d)", None),
    # Temperature: the scales, not the differences
    ("C", "Celsius (°C)", "Temperature"), ("F", "Fahrenheit (°F)", "Temperature"),
    ("degC", "Celsius (°C)", "Temperature"), ("degF", "Fahrenheit (°F)", "Temperature"),
    ("degrees Celsius", "Celsius (°C)", "Temperature"), ("degrees Fahrenheit", "Fahrenheit (°F)", "Temperature"),
    ("degree Celsius", "Celsius (°C)", "Temperature"), ("degree Fahrenheit", "Fahrenheit (°F)", "Temperature"),
    ("kelvins", "Kelvin (K)", "Temperature"),
    # Speed, pace, fuel
    ("kph", "Kilometre per hour (km/h)", None), ("kmh", "Kilometre per hour (km/h)", None),
    ("kph", "Kilometres per hour (km/h)", None), ("kmh", "Kilometres per hour (km/h)", None),
    ("knots", "Knot (kn)", None), ("knots", "Knots (kn)", None),
    ("mpg", "Miles per gallon (US mpg)", None),
    # Energy and power
    ("kwh", "Kilowatt-hour (kWh)", None), ("KWH", "Kilowatt-hour (kWh)", None),
    ("joules", "Joule (J)", None), ("watts", "Watt (W)", None),
    # Typography
    ("pt", "Point (pt DTP / PostScript)", None),
]
