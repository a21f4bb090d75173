// End-to-end tests of quorvan-cli: the built binary over temporary data folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <cstdlib>
#include <windows.h>

#include "support/TempFolder.h"
#else
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/TempDataFolder.h"

using quorvan::test::TempDataFolder;

namespace {

using Args = std::vector<std::string>;

// The exit status and the two captured streams of one run. Both RunProgram versions fill it by
// position, so the order code, out, err has to stay as it is.
struct Result {
    int code;
    std::string out, err;
};

#ifdef _WIN32

// One argument as the C runtime of the started program reads it back: quoted
// when it holds a blank, a tab or a quote, with the backslashes before a quote
// doubled.
std::string QuoteArgument(const std::string& arg) {
    // An empty argument must not take this shortcut: it goes on to the quoting below and comes out
    // as "", since without the quotes it would vanish from the command line.
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    std::string quoted = "\"";
    // Backslashes are counted, not copied at once, because how many to write depends on the
    // character after the run: they are literal before an ordinary character and doubled before a
    // quote.
    size_t backslashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n held-back backslashes become 2n+1: the doubled run plus one that
        // escapes the quote itself. So one backslash and a quote are written as three backslashes
        // and a quote, while one backslash before a letter stays one.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// Runs the program with its standard streams on files, so no pipe can fill
// up; the regional settings come from LC_ALL as Wine reads it.
Result RunProgram(const std::string& program, const Args& args, const char* lcAll, const std::string& input) {
    // Under Wine a started program takes its regional settings from the LC_ALL
    // this test program was started with, not from the one it hands on: the
    // cases of each setting run in a test run of their own (tests/cli/CMakeLists.txt).
    const char* ours = std::getenv("LC_ALL");
    // The setting asked for is only compared here, with an unset variable counting as the empty
    // text; nothing is handed to the started program. The check is not fatal, so the program still
    // runs and its output can be seen beside this message.
    EXPECT_STREQ(ours ? ours : "", lcAll) << "this case belongs to the run under LC_ALL=" << lcAll;
    // Holds the files in, out and err. It has to live until the return statement has read the last
    // two back.
    const quorvan::test::TempFolder streams;
    streams.Write("in", input);
    // The TRUE makes the file handles inheritable. The program gets them only because
    // CreateProcessA below is also told to inherit handles; with either setting missing, its
    // standard streams would lead nowhere.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    auto open = [&](const char* name, bool write) {
        // The input file must exist already, so it is written before this is called; the two
        // output files are created empty. A program that prints nothing therefore still leaves
        // files that read back as empty text.
        return CreateFileA((streams.path() / name).string().c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = open("in", false), out = open("out", true), err = open("err", true);
    // The program path is the first word of the command line, because CreateProcessA gets no
    // separate application name and takes the program from here. It needs the same quoting as the
    // arguments, or a path with a blank would be split.
    std::string line = QuoteArgument(program);
    for (const std::string& a : args) line += " " + QuoteArgument(a);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag the three handles set below are ignored.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessA asks for a writable buffer for the command line, hence data() of a string
    // that is not const. The null environment means that the program inherits the one of this test
    // program.
    const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                        &process) != 0;
    EXPECT_TRUE(started) << "cannot start " << line << ": error " << GetLastError();
    // Stays in place when the program could not be started. The cases expect 0, 1 or 2, so 255
    // cannot pass for a real result.
    DWORD code = 255;
    if (started) {
        // Waits two minutes at most. If that runs out, the code read next is STILL_ACTIVE (259),
        // which no case expects either.
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &code);
        // CreateProcessA gives the caller both a thread and a process handle. The thread is never
        // used here, but its handle has to be closed all the same.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Closed before the output is read back in the return statement, so that none of our own
    // handles is still open for writing on those files.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    return {static_cast<int>(code), streams.Read("out"), streams.Read("err")};
}

// A path below the data folder as the program writes it.
std::string Native(std::string relative) {
    // Changes every slash, not just those in a path. Expected messages are passed through here
    // whole, so their wording must hold no slash outside a path.
    for (char& c : relative)
        if (c == '/') c = '\\';
    return relative;
}

#else

// The same contract through QProcess, which collects both output streams while it waits, so a long
// output cannot block the program. Here the regional setting really is handed over, in the
// environment, and cases with different settings can share one test run.
Result RunProgram(const std::string& program, const Args& args, const char* lcAll, const std::string& input) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", lcAll);
    // The C library looks for its locale data in this folder, so a setting such as de_DE.UTF-8
    // does not depend on what the machine has installed.
    env.insert("LOCPATH", QUORVAN_TEST_LOCPATH);
    p.setProcessEnvironment(env);
    QStringList qargs;
    for (const std::string& a : args) qargs << QString::fromStdString(a);
    p.start(QString::fromStdString(program), qargs);
    // The size is given explicitly because some batch inputs hold a NUL byte, at which a plain C
    // string would end.
    p.write(input.data(), static_cast<qint64>(input.size()));
    // Gives the program its end of input. Without it, "convert -" would go on waiting for another
    // line until the time below runs out.
    p.closeWriteChannel();
    // False when the program could not be started as well as when it did not end within 30
    // seconds. The check is not fatal, so the caller still gets a Result and reports its own
    // mismatches.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// The paths in the expected texts already use this platform's separator, so nothing changes. The
// function exists so that the tests can call Native without asking for the platform.
std::string Native(const std::string& relative) { return relative; }

#endif

// Runs the CLI on the given folder. The default C.UTF-8 makes '.' the decimal separator, which
// most expected texts rely on; on Windows another setting must match the one the test run was
// started with.
Result RunCli(const TempDataFolder& data, Args args, const char* lcAll = "C.UTF-8", const std::string& input = "") {
    // The folder option goes in front of the command and its arguments, so a case can leave its
    // argument list empty and still run against the temporary folder.
    args.insert(args.begin(), {"--data", data.paths().dataFolder});
    return RunProgram(QUORVAN_CLI, args, lcAll, input);
}

// The shipped data folder itself, read where it lies in the source tree.
Result RunShipped(Args args) {
    // Nothing is copied: these runs read the source tree, so tests that use them must keep to
    // commands that do not write to the data folder.
    args.insert(args.begin(), {"--data", QUORVAN_SHIPPED_DATA});
    return RunProgram(QUORVAN_CLI, args, "C.UTF-8", "");
}

// A small but complete data folder.
void WriteFolder(const TempDataFolder& d) {
    // Tests that need a different file write it again after calling WriteFolder, and the later
    // text counts. The other way round, this function would put its own version back.
    d.WriteData("Quorvan.txt", "AutoCalc = Y\r\nAutoFocus = Y\r\nFormat = A ; auto\r\nFileViewer =\r\n");
    // '!' marks the default dimension and the line of dashes is a separator. A name alone reads
    // the unit file of that name, so Length reads Length.txt, while Fuel economy names its file
    // after the comma.
    d.WriteData("Dimens.txt", "!Length\r\nTemperature\r\n----\r\nFuel economy, Fuel.txt\r\nTypography\r\n");
    // The mark here and in TotDigit.txt stands for what the window saved: 2 decimals and 4
    // significant digits. Only --format saved brings them into a result, so 1 metre in feet is
    // 3.28 with a saved fixed format.
    d.WriteData("DecDigit.txt", "0\r\n!2\r\n4\r\n18\r\n");
    d.WriteData("TotDigit.txt", "2\r\n!4\r\n18\r\n");
    // A factor says how many of the unit make one base unit: 1 metre is 1E-3 kilometre, and 1 foot
    // is 1 / 3.28083989501312335958 = 0.3048 metre. The numbers are written with exponents and no
    // decimal separator, so they read alike under point and comma settings. '<' marks the default
    // From unit and '>' the default To unit.
    d.WriteData("UnitData/Length.txt",
                "---- SI\r\n<metre, 1\r\nkilometre (km), 1E-3\r\n---- Imperial\r\n>foot, 3280839895013123359580E-21\r\n"
                "inch, 3937007874015748031496E-20\r\npoint, 2834645669291338582677E-18\r\n");
    // The third field is an offset added after the factor. 100 Celsius is 100 + 273.15 = 373.15
    // Kelvin, and 373.15 * 1.8 - 459.67 gives 212 Fahrenheit.
    d.WriteData("UnitData/Temperature.txt",
                "<Kelvin, 1\r\n>Celsius, 1, -27315E-2\r\nFahrenheit, 18E-1, -45967E-2\r\n");
    // The fourth field is a power, and -1 makes the unit a reciprocal: 10 litres per 100 km give
    // 235.2145833 / 10 = 23.52145833 miles per gallon. An input of 0 therefore divides by zero,
    // which CliErrors uses.
    d.WriteData("UnitData/Fuel.txt", "<Litres per 100 km, 1\r\n>Miles per gallon (US), 2352145833333333333333E-19, 0, -1\r\n");
    // The name point is in Length as well, on purpose, so that tests can ask for a word with two
    // readings. The file is often replaced to make those readings agree or differ.
    d.WriteData("UnitData/Typography.txt", "<point, 1\r\n>pica, 1E-1\r\n");
}

}  // namespace

// One conversion that succeeds. The name becomes part of the test's name, so within a table it
// must be unique and made of letters, digits and underscores only.
struct ConvertCase {
    const char* name;
    // What follows the word "convert", which the test puts in front itself.
    Args args;
    std::string out;
};
class CliConvert : public testing::TestWithParam<ConvertCase> {};
TEST_P(CliConvert, PrintsTheResultBoxText) {
    TempDataFolder data;
    WriteFolder(data);
    Args args{"convert"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Result r = RunCli(data, args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    // An answer found without trouble says nothing on standard error, so the stream is compared
    // with the empty text and not just searched.
    EXPECT_EQ(r.err, "");
}
// The expected values follow from the factors in WriteFolder. With 4 digits, 1234.5 is rounded up
// to 1.235E+3; fixed without --decimals shows four places, so 12 inches read 12.0000. An option's
// value may follow a blank or an equals sign. The last case has two readings, point in Length and
// in Typography, but both give 1, so the program answers instead of refusing.
INSTANTIATE_TEST_SUITE_P(
    Modes, CliConvert,
    testing::Values(ConvertCase{"auto", {"1", "foot", "metre"}, "0.3048\n"},
                    ConvertCase{"scientific", {"1234.5", "metre", "metre", "--format", "scientific", "--digits", "4"}, "1.235E+3\n"},
                    ConvertCase{"fixedDefaultDecimals", {"1", "foot", "inch", "--format=fixed"}, "12.0000\n"},
                    ConvertCase{"grouped", {"1234567", "metre", "metre", "--format", "grouped", "--decimals", "2"}, "1,234,567.00\n"},
                    ConvertCase{"temperatureOffset", {"100", "Celsius", "Fahrenheit"}, "212\n"},
                    ConvertCase{"negativeValue", {"-40", "Celsius", "Fahrenheit"}, "-40\n"},
                    ConvertCase{"reciprocal", {"10", "Litres per 100 km", "Miles per gallon (US)"}, "23.5214583333333333\n"},
                    ConvertCase{"caseInsensitive", {"1", "KELVIN", "celsius"}, "-272.15\n"},
                    ConvertCase{"symbolInParentheses", {"1", "km", "metre"}, "1000\n"},
                    ConvertCase{"nameWithoutSymbol", {"1", "KILOMETRE", "metre"}, "1000\n"},
                    ConvertCase{"dimensionChosen", {"10", "point", "pica", "--dimension", "Typography"}, "1\n"},
                    ConvertCase{"sameResultInTwoDimensions", {"1", "point", "point"}, "1\n"}),
    [](const auto& info) { return info.param.name; });

// The format and precision do not follow what the window saved (here Format
// = G with 2 decimals and 4 digits marked) unless --format saved asks for them.
struct FormatDefaultCase {
    const char* name;
    const char* savedFormat;  // the Format line of Quorvan.txt
    Args args;                // after "convert"; "-" reads the input
    // The input is fed to standard input and matters only where the arguments hold "-"; the other
    // cases leave it empty.
    std::string input, out;
};
class CliFormatDefaults : public testing::TestWithParam<FormatDefaultCase> {};
TEST_P(CliFormatDefaults, AreTheCliOwnUnlessSavedIsAsked) {
    const auto& c = GetParam();
    TempDataFolder data;
    WriteFolder(data);
    // Comes after WriteFolder, whose own options say Format = A. Only the Format line differs
    // between cases; the marked digits stay at 2 decimals and 4 significant digits.
    data.WriteData("Quorvan.txt", std::string("AutoCalc = Y\r\nAutoFocus = Y\r\n") + c.savedFormat + "\r\n");
    Args args{"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunCli(data, args, "C.UTF-8", c.input);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
}
// Most cases convert the same value, 4050419.58989501312 feet, so that only the format shows.
// Fixed rounds it to four places, 4050419.5899, and scientific to ten digits, 4.050419590E+6; the
// saved settings give 4,050,419.59 and 4.050E+6. An explicit --decimals wins over the saved count:
// 3.2808 becomes 3.3 and not 3.28. The value "saved" is accepted in capitals too.
INSTANTIATE_TEST_SUITE_P(
    Saved, CliFormatDefaults,
    testing::Values(
        FormatDefaultCase{"autoDespiteSaved", "Format = G", {"1234567.891", "metre", "foot"}, "", "4050419.58989501312\n"},
        FormatDefaultCase{"batchAutoDespiteSaved", "Format = G", {"-", "metre", "foot"}, "1234567.891\n", "4050419.58989501312\n"},
        FormatDefaultCase{"fixedTakesFourDecimals", "Format = G", {"1234567.891", "metre", "foot", "--format", "fixed"}, "",
                          "4050419.5899\n"},
        FormatDefaultCase{"scientificTakesTenDigits", "Format = G", {"1234567.891", "metre", "foot", "--format", "scientific"},
                          "", "4.050419590E+6\n"},
        FormatDefaultCase{"savedGrouped", "Format = G", {"1234567.891", "metre", "foot", "--format", "saved"}, "",
                          "4,050,419.59\n"},
        FormatDefaultCase{"savedScientific", "Format = S", {"1234567.891", "metre", "foot", "--format=SAVED"}, "",
                          "4.050E+6\n"},
        FormatDefaultCase{"savedBatch", "Format = F", {"-", "metre", "foot", "--format", "saved"}, "1\n", "3.28\n"},
        FormatDefaultCase{"savedWithDecimalsGiven", "Format = F", {"1", "metre", "foot", "--format", "saved", "--decimals", "1"},
                          "", "3.3\n"},
        FormatDefaultCase{"savedAuto", "Format = A", {"1234567.891", "metre", "foot", "--format", "saved"}, "",
                          "4050419.58989501312\n"}),
    [](const auto& info) { return info.param.name; });

// Readings with different results: no answer on stdout, each reading with its
// result on stderr, exit 2; --dimension then picks one.
TEST(Cli, ListsReadingsThatDiffer) {
    TempDataFolder data;
    WriteFolder(data);
    // Adds a second foot that disagrees with the one in Length. There 1 foot is 12 inches of 72
    // points, so 864 points; here it is 1 / 0.2 = 5 points.
    data.WriteData("UnitData/Typography.txt", "<point, 1\r\n>pica, 1E-1\r\nfoot, 2E-1\r\n");
    Result r = RunCli(data, {"convert", "1", "foot", "point"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "quorvan-cli: 'foot' to 'point' has readings with different results; choose one with --dimension or a "
              "fuller unit name:\n  Length: foot -> point: 864\n  Typography: foot -> point: 5\n");
    // The dimension is given in lower case and still finds Typography. With one reading left, the
    // same words that were refused above get an answer.
    r = RunCli(data, {"convert", "1", "foot", "point", "--dimension", "typography"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "5\n");
}

// What people type, against the shipped library: an answer, a listing of the
// readings that differ (exit 2, nothing on stdout), or an unknown name.
struct TypedCase {
    // One query against the shipped library. Its expected numbers and notes follow that library's
    // unit and alias files, so a change there can call for a change here.
    const char* name;
    Args args;  // after "convert"
    int code;
    std::string out;
    std::string err;  // the whole of stderr when code is 0 or a listing, else a part
};
class CliTyped : public testing::TestWithParam<TypedCase> {};
TEST_P(CliTyped, AnswersOrListsReadings) {
    const auto& c = GetParam();
    Args args{"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunShipped(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(r.out, c.out);
    // rfind with position 0 is a test for how the text begins. Successes and listings of differing
    // readings are compared whole; other refusals are only searched for a part, as their
    // suggestions change when units are added. The 'Gallo' case prints a list too, but its text
    // lacks the word "readings" and so is matched as a part.
    if (c.code == 0 || c.err.rfind("quorvan-cli: '", 0) == 0 && c.err.find("readings") != std::string::npos)
        EXPECT_EQ(r.err, c.err);
    else
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
}
// Starts with a blank because each use puts the quoted pair of units in front of it. The Shipped
// cases and AliasesFromTheDataFolder share it, so a new wording of the message is changed in one
// place.
const char* const kListingHead = " has readings with different results; choose one with --dimension or a fuller unit name:\n";
// Two readings matter only when their results differ: 'in' is in Length and Typography, but both
// give 30.48 cm, so it answers, while 'mil' is 10000000 mm or 0.0254 mm and is listed. The note
// "read 'pt' as ..." goes to standard error with exit 0, so standard output holds just the number.
// 'mPa' is not taken for 'MPa', since milli and mega lie a factor of 1E9 apart. Units that no
// dimension holds together, such as kW and J, are refused and not forced into one.
INSTANTIATE_TEST_SUITE_P(
    Shipped, CliTyped,
    testing::Values(
        TypedCase{"inchInLengthAndTypography", {"12", "in", "cm"}, 0, "30.48\n", ""},
        TypedCase{"mphInSpeedAndPace", {"60", "mph", "km/h"}, 0, "96.56064\n", ""},
        TypedCase{"pointByAlias", {"72", "pt", "mm"}, 0, "25.4\n", "read 'pt' as Point (pt DTP / PostScript)\n"},
        TypedCase{"symbolBlanksAndAlias", {"10", "L/100km", "mpg"}, 0, "23.5214583333333333\n",
                  "read 'mpg' as Miles per gallon (US mpg)\n"},
        TypedCase{"cupsListed", {"1", "cup", "ml"}, 2, "",
                  std::string("quorvan-cli: 'cup' to 'ml'") + kListingHead +
                      "  Volume: Cup (US customary) -> Millilitre (mL): 236.5882365\n"
                      "  Cooking measures: Cup (metric) -> Millilitre (mL): 250\n"
                      "  Cooking measures: Cup (Japan) -> Millilitre (mL): 200\n"
                      "  Cooking measures: Cup (US customary) -> Millilitre (mL): 236.5882365\n"
                      "  Cooking measures: Cup (US legal) -> Millilitre (mL): 240\n"
                      "  Cooking measures: Cup (UK imperial) -> Millilitre (mL): 284.130625\n"},
        TypedCase{"electronvoltInTwoDimensions", {"1", "eV", "J"}, 0, "1.602176634E-19\n", ""},
        TypedCase{"aliasBesideSymbol", {"100", "F", "C"}, 2, "",
                  std::string("quorvan-cli: 'F' to 'C'") + kListingHead +
                      "  Temperature: Fahrenheit (°F) -> Celsius (°C): 37.7777777777777778\n"
                      "  Electric charge: Faraday (F) -> Coulomb (C): 9648533.21233100184\n"},
        TypedCase{"symbolCaseKept", {"1", "mPa", "Pa"}, 2, "", "'mPa' is only the start of unit names"},
        TypedCase{"neitherMilliNorMega", {"1", "mw", "W"}, 2, "", "unknown unit 'mw'"},
        TypedCase{"megapascal", {"1", "MPa", "Pa"}, 0, "1000000\n", ""},
        TypedCase{"fahrenheitScale", {"100", "°F", "°C"}, 0, "37.7777777777777778\n", ""},
        TypedCase{"kelvinScale", {"300", "K", "°C"}, 0, "26.85\n", ""},
        TypedCase{"fahrenheitDifference", {"10", "Δ°F", "Δ°C"}, 0, "5.55555555555555556\n", ""},
        TypedCase{"degF", {"100", "degF", "degC"}, 0, "37.7777777777777778\n", ""},
        TypedCase{"degreesCelsius", {"37", "degrees Celsius", "degF"}, 0, "98.6\n", ""},
        TypedCase{"plurals", {"3", "feet", "inches"}, 0, "36\n", ""},
        TypedCase{"mphToKph", {"60", "mph", "kph"}, 0, "96.56064\n", ""},
        TypedCase{"litersToMl", {"5", "liters", "ml"}, 0, "5000\n", ""},
        TypedCase{"kwh", {"1", "kwh", "J"}, 0, "3600000\n", ""},
        TypedCase{"aliasBeatsWeakerName", {"1", "acre", "m²"}, 0, "4046.8564224\n", "read 'acre' as Acre (ac)\n"},
        TypedCase{"cupInOneDimension", {"1", "cup", "ml", "--dimension", "Volume"}, 0, "236.5882365\n", ""},
        TypedCase{"prefixOfSeveralListed", {"1", "Gallo", "L"}, 2, "",
                  "quorvan-cli: 'Gallo' is only the start of unit names; give a symbol or a full name, or choose the "
                  "dimension with --dimension. Did you mean:\n  Volume: Gallon (US)\n  Volume: Gallon (US dry)\n"
                  "  Volume: Gallon (UK)\n  Cooking measures: Gallon (US)\n  Cooking measures: Gallon (UK)\n"
                  "  Fuel economy: Gallons (US) per 100 miles\n  Fuel economy: Gallons (UK) per 100 miles\n"},
        // The rows of the issue: a reading a stronger one contradicts never answers.
        TypedCase{"calorieToJoule", {"1", "cal", "J"}, 0, "4.184\n", "read 'cal' as Calorie (thermochemical cal)\n"},
        TypedCase{"jouleToCalorie", {"2", "J", "cal"}, 0, "0.478011472275334608\n", "read 'cal' as Calorie (thermochemical cal)\n"},
        TypedCase{"powerIsNotEnergy", {"1", "kW", "J"}, 2, "", "no dimension holds both 'kW' and 'J'"},
        TypedCase{"wattIsNotWattHour", {"100", "W", "kWh"}, 2, "", "no dimension holds both 'W' and 'kWh'"},
        TypedCase{"currentIsNotCharge", {"1", "A", "C"}, 2, "", "no dimension holds both 'A' and 'C'"},
        TypedCase{"standardGravity", {"3", "g", "m/s²"}, 0, "29.41995\n", ""},
        TypedCase{"yearIsNoPrefix", {"1", "y", "d"}, 2, "", "Year (Gregorian average) (Time)"},
        TypedCase{"hoursToDays", {"36", "h", "d"}, 0, "1.5\n", ""},
        TypedCase{"speedAndPaceAgree", {"120", "km/h", "mph"}, 0, "74.5645430684800764\n", ""},
        TypedCase{"milListed", {"1", "mil", "mm"}, 2, "",
                  std::string("quorvan-cli: 'mil' to 'mm'") + kListingHead +
                      "  Length: Scandinavian mile (mil) -> Millimetre (mm): 10000000\n"
                      "  Length: Thou / mil (th) -> Millimetre (mm): 0.0254\n"},
        TypedCase{"gallonAndGallonsAlike", {"1", "gallon", "L"}, 0, "3.785411784\n", "read 'gallon' as Gallon (US)\n"},
        TypedCase{"gallonsDefault", {"1", "gallons", "L"}, 0, "3.785411784\n", "read 'gallons' as Gallon (US)\n"},
        TypedCase{"btu", {"1", "BTU", "kWh"}, 0, "0.000293071070172222222\n", "read 'BTU' as British thermal unit (BTU_IT)\n"},
        TypedCase{"litreToGallon", {"50", "L", "gal"}, 0, "13.2086026179074208\n", "read 'gal' as Gallon (US)\n"},
        TypedCase{"dozenStillReads", {"1", "dozen", "one"}, 0, "12\n", ""},
        // Everyday queries: recipes, car brochures, data sheets, weather.
        TypedCase{"tablespoons", {"2", "tbsp", "ml"}, 0, "29.5735295625\n", "read 'tbsp' as Tablespoon (US)\n"},
        TypedCase{"ouncesToGrams", {"8", "ounces", "grams"}, 0, "226.796185\n", ""},
        TypedCase{"brakeHorsepower", {"300", "bhp", "kW"}, 0, "223.709961474681066\n", "read 'bhp' as Horsepower (mechanical hp)\n"},
        TypedCase{"metricHorsepower", {"150", "PS", "kW"}, 0, "110.3248125\n", "read 'PS' as Horsepower (metric PS / CV)\n"},
        TypedCase{"torque", {"300", "lb-ft", "Nm"}, 0, "406.74538449942012\n", ""},
        TypedCase{"squareInches", {"1", "in2", "cm2"}, 0, "6.4516\n", ""},
        TypedCase{"cubicCentimetres", {"1000", "cm^3", "L"}, 0, "1\n", ""},
        TypedCase{"microfarads", {"10", "uF", "nF"}, 0, "10000\n", ""},
        TypedCase{"kiloohms", {"4.7", "kohm", "ohm"}, 0, "4700\n", ""},
        TypedCase{"kilobytes", {"1", "KB", "B"}, 0, "1000\n", ""},
        TypedCase{"micrograms", {"500", "mcg", "mg"}, 0, "0.5\n", ""},
        TypedCase{"millibars", {"1013", "mb", "inHg"}, 0, "29.9138730839232231\n", ""},
        TypedCase{"knots", {"10", "kts", "km/h"}, 0, "18.52\n", "read 'kts' as Knot (kn)\n"},
        TypedCase{"pluralOfAName", {"3", "kilowatts", "W"}, 0, "3000\n", ""},
        TypedCase{"hintOffersAnAlias", {"1", "mililiter", "ml"}, 2, "",
                  "closest: milliliter = Millilitre (mL) (Volume, Cooking measures), "}),
    [](const auto& info) { return info.param.name; });

// Aliases come from the data folder: without the file "feet" is unknown
// (CliErrors); an alias that is also another unit's symbol gives both readings.
TEST(Cli, AliasesFromTheDataFolder) {
    TempDataFolder data;
    WriteFolder(data);
    // The word km is made to mean three things: the symbol of kilometre, an alias for foot in
    // Length and an alias for point in Typography.
    data.WriteData("Aliases.txt", "; mine\r\nfeet = foot\r\nkm = foot, Length\r\nkm = point, Typography\r\n");
    Result r = RunCli(data, {"convert", "3", "feet", "inch"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "36\n");
    // Only two of the three meanings of km are listed, 1000 and 0.3048 metre. Typography has no
    // metre here, so its alias cannot give a reading of this pair.
    r = RunCli(data, {"convert", "1", "km", "metre"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("quorvan-cli: 'km' to 'metre'") + kListingHead +
                         "  Length: kilometre (km) -> metre: 1000\n  Length: foot -> metre: 0.3048\n");
}

// convert - FROM TO: one output line per input line, in order; a bad line
// gives an empty line and "LINE: reason", and exit 1 once all are done.
struct BatchCase {
    // One batch run with the texts expected on both streams. The test always converts from km to
    // metre, so each good line comes out times 1000.
    const char* name;
    // On Windows the test run must have been started under this very setting, which RunProgram
    // checks.
    const char* lcAll;
    // Appended after "convert - km metre"; empty in the cases that look at how lines are read and
    // not at how results are written.
    Args options;
    std::string input, out, err;
    int code;
};
class CliBatch : public testing::TestWithParam<BatchCase> {};
TEST_P(CliBatch, ConvertsEveryLine) {
    const auto& c = GetParam();
    TempDataFolder data;
    WriteFolder(data);
    Args args{"convert", "-", "km", "metre"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = RunCli(data, args, c.lcAll, c.input);
    // The three checks do not stop the test, so a failing case shows its output, its messages and
    // its exit status together.
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.code, c.code);
}
INSTANTIATE_TEST_SUITE_P(
    Lines, CliBatch,
    testing::Values(
        BatchCase{"goodBadAndBlankPoint", "C.UTF-8", {}, "1\r\n2.5\n\n  -  \n+\nabc\n1E4930\n -3 \r\n1,5", 
                  "1000\n2500\n\n\n\n\n\n-3000\n\n",
                  "6: 'abc' is not a number (decimal separator '.')\n7: Floating point overflow\n"
                  "9: '1,5' is not a number (decimal separator '.')\n", 1},
        BatchCase{"goodBadAndBlankComma", "de_DE.UTF-8", {}, "2,5\n\t\n1.5x\n-0,001\n", "2500\n\n\n-1\n",
                  "3: '1.5x' is not a number (decimal separator ',')\n", 1},
        BatchCase{"allGoodWithFormat", "C.UTF-8", {"--format", "fixed", "--decimals", "1"}, "1\n0.00004\n", "1000.0\n0.0\n", "", 0},
        // A "." marks a missing value in many exports: no 0 takes its place.
        BatchCase{"noDigit", "C.UTF-8", {}, ".\n5e\n-\n.5\n5.\n-.e1\n5e-0\n", "\n\n\n500\n5000\n\n5000\n",
                  "1: '.' is not a number (decimal separator '.')\n2: '5e' is not a number (decimal separator '.')\n"
                  "6: '-.e1' is not a number (decimal separator '.')\n", 1},
        BatchCase{"emptyInput", "C.UTF-8", {}, "", "", "", 0},
        // An editor's byte-order mark is skipped at the start only.
        BatchCase{"byteOrderMarkSkipped", "C.UTF-8", {}, "\xEF\xBB\xBF" "1\r\n2\r\n", "1000\n2000\n", "", 0},
        BatchCase{"byteOrderMarkAlone", "C.UTF-8", {}, "\xEF\xBB\xBF", "", "", 0},
        BatchCase{"byteOrderMarkOnlyAtTheStart", "C.UTF-8", {}, "1\n\xEF\xBB\xBF" "2\n", "1000\n\n",
                  "2: '\xEF\xBB\xBF" "2' is not a number (decimal separator '.')\n", 1},
        BatchCase{"partOfAByteOrderMark", "C.UTF-8", {}, "\xEF\xBB" "1\n", "\n",
                  "1: '\\xEF\\xBB1' is not a number (decimal separator '.')\n", 1},
        // What a terminal would obey is shown instead: control bytes, C1
        // controls and broken UTF-8 as \xHH; µ and ° as they are.
        BatchCase{"controlBytesEscaped", "C.UTF-8", {}, "a\x1b[31mRED\nx" + std::string(1, '\0') + "y\az\n5\xC2\x9B\xB5\xC2\xB5\n",
                  "\n\n\n",
                  "1: 'a\\x1B[31mRED' is not a number (decimal separator '.')\n"
                  "2: 'x\\x00y\\x07z' is not a number (decimal separator '.')\n"
                  "3: '5\\xC2\\x9B\\xB5\xC2\xB5' is not a number (decimal separator '.')\n", 1},
        BatchCase{"longValueNotCut", "C.UTF-8", {}, "0.000000000000000000000000000001\n", "1E-27\n", "", 0},
        // Lines longer than the reading block are judged as they stream past.
        BatchCase{"linesLongerThanABlock", "C.UTF-8", {},
                  "1\n" + std::string(100000, '0') + "2\r\n" + std::string(70000, 'y') + "\n3",
                  "1000\n2000\n\n3000\n",
                  "3: '" + std::string(40, 'y') + "...' (70000 bytes) is not a number (decimal separator '.')\n", 1}),
    [](const auto& info) { return info.param.name; });

TEST(Cli, BatchNeedsReadingsThatAgree) {
    TempDataFolder data;
    WriteFolder(data);
    // The readings of foot to point are again 864 and 5. A batch compares them before it converts
    // a line, at sample values of its own, so the message names the sample 1 and standard output
    // stays empty.
    data.WriteData("UnitData/Typography.txt", "<point, 1\r\n>pica, 1E-1\r\nfoot, 2E-1\r\n");
    Result r = RunCli(data, {"convert", "-", "foot", "point"}, "C.UTF-8", "1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("has readings with different results (for 1)"), std::string::npos) << r.err;
    // Equal at 1, different elsewhere: an offset shows at the second value.
    data.WriteData("UnitData/Typography.txt", "<point, 1\r\n>pica, 1E-1\r\nfoot, 1\r\nmetre, 1, -6952E-4\r\n");
    // The offset is chosen to hide the difference at 1: Typography gives 1 - 0.6952 = 0.3048, just
    // as Length does. At -2000 the two part, with -2000.6952 against -609.6, so comparing at one
    // value would not be enough.
    r = RunCli(data, {"convert", "-", "foot", "metre"}, "C.UTF-8", "1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("has readings with different results (for -2E3)"), std::string::npos) << r.err;
    // Both dimensions hold point, but converting a unit to itself gives the same result in each,
    // so the batch runs without --dimension.
    r = RunCli(data, {"convert", "-", "point", "point"}, "C.UTF-8", "7\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "7\n");
}

TEST(Cli, CommaLocaleAndForcedC) {
    TempDataFolder data;
    WriteFolder(data);
    // The files use no decimal separator, so they read under both settings.
    Result r = RunCli(data, {"--locale", "C", "convert", "1.5", "metre", "metre"}, "C.UTF-8");
    // The option --locale stands before the command and leaves '.' as the decimal separator, both
    // for the value read and for the result written.
    EXPECT_EQ(r.out, "1.5\n");
}

// One call that must fail. Unlike the other tables this one holds the whole argument list, command
// included, because some cases give a bad option or no command at all.
struct ErrorCase {
    const char* name;
    Args args;
    int code;
    std::string errPart;
};
class CliErrors : public testing::TestWithParam<ErrorCase> {};
TEST_P(CliErrors, ReportOnStandardError) {
    TempDataFolder data;
    WriteFolder(data);
    const Result r = RunCli(data, GetParam().args);
    EXPECT_EQ(r.code, GetParam().code);
    // Whatever goes wrong, standard output stays empty, so a script that reads it cannot take a
    // message for a result.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().errPart), std::string::npos) << r.err;
}
// The exit status tells two kinds of failure apart: 2 when the call itself cannot be understood,
// such as an unknown unit, option or format, and 1 when the value cannot be read or computed. Thus
// 1E4930 kilometres would be 1E4933 metres and overflow with status 1. Control bytes from the
// arguments come back as \x1B and the like in every message that quotes them, which is why the
// value, unit, option, format and dimension each have a case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliErrors,
    testing::Values(ErrorCase{"ambiguousPrefix", {"convert", "1", "f", "metre", "--dimension", "Temperature"}, 2, "unknown unit"},
                    // A unique prefix suggests too; it never answers.
                    ErrorCase{"uniquePrefixSuggests", {"convert", "1", "kilo", "metre"}, 2, "Did you mean:\n  Length: kilometre (km)"},
                    ErrorCase{"unknownWithCandidates", {"convert", "1", "feet", "metre"}, 2, "closest: foot (Length)"},
                    ErrorCase{"divisionByZero", {"convert", "0", "Litres per 100 km", "Miles per gallon (US)"}, 1, "Floating point division by zero"},
                    ErrorCase{"notANumber", {"convert", "abc", "metre", "foot"}, 1, "'abc' is not a number"},
                    // The data files' syntax takes these for 0 or 5; a script means no number.
                    ErrorCase{"pointAlone", {"convert", ".", "metre", "foot"}, 1, "'.' is not a number (decimal separator '.')"},
                    ErrorCase{"signAndPoint", {"convert", "-.", "metre", "foot"}, 1, "'-.' is not a number"},
                    ErrorCase{"plusAndPoint", {"convert", "+.", "metre", "foot"}, 1, "'+.' is not a number"},
                    ErrorCase{"pointAndExponentMark", {"convert", ".e", "metre", "foot"}, 1, "'.e' is not a number"},
                    ErrorCase{"exponentSignWithoutDigit", {"convert", "5e-", "metre", "foot"}, 1, "'5e-' is not a number"},
                    ErrorCase{"exponentMarkWithoutDigit", {"convert", "5E+", "metre", "foot"}, 1, "'5E+' is not a number"},
                    ErrorCase{"valueEscaped", {"convert", "1\x1b]0;x\a", "metre", "foot"}, 1, "'1\\x1B]0;x\\x07' is not a number"},
                    ErrorCase{"unitEscaped", {"convert", "1", "me\ntre\xC2\x9B", "foot"}, 2, "unknown unit 'me\\x0Atre\\xC2\\x9B'; closest:"},
                    ErrorCase{"unitInBothEscaped", {"convert", "1", "metre", "Kel\x1bvin"}, 2, "unknown unit 'Kel\\x1Bvin'"},
                    ErrorCase{"optionEscaped", {"--\x1bx"}, 2, "unknown option '--\\x1Bx'"},
                    ErrorCase{"formatEscaped", {"convert", "1", "metre", "foot", "--format", "\a"}, 2, "unknown format '\\x07'"},
                    ErrorCase{"dimensionEscaped", {"list", "Len\x7fgth"}, 2, "unknown dimension 'Len\\x7Fgth'"},
                    ErrorCase{"overflow", {"convert", "1E4930", "kilometre", "metre"}, 1, "Floating point overflow"},
                    ErrorCase{"badFormat", {"convert", "1", "metre", "foot", "--format", "pretty"}, 2, "unknown format"},
                    ErrorCase{"decimalsOutOfRange", {"convert", "1", "metre", "foot", "--format", "fixed", "--decimals", "19"}, 2, "from 0 to 18"},
                    ErrorCase{"unknownOption", {"--frobnicate"}, 2, "unknown option"},
                    ErrorCase{"noCommand", {}, 2, "no command"},
                    ErrorCase{"unknownDimension", {"list", "Nothing"}, 2, "unknown dimension"}),
    [](const auto& info) { return info.param.name; });

// Two dimensions of exactly the name asked for: every command that takes a
// dimension refuses to pick one, as it does for names that differ in case.
TEST(Cli, DimensionNamedTwiceIsAmbiguous) {
    TempDataFolder data;
    WriteFolder(data);
    // Holds both kinds of clash: Length twice with exactly the same spelling, and Temperature
    // beside TEMPERATURE. The second of each pair reads Typography.txt, so it shows in the results
    // which line was taken.
    data.WriteData("Dimens.txt", "!Length\r\nTemperature\r\nLength, Typography.txt\r\nTEMPERATURE, Typography.txt\r\n");
    // Identical names cannot be told apart by quoting them, so this message counts the lines. The
    // one below can quote both spellings, because they differ.
    const std::string twice = "quorvan-cli: ambiguous dimension 'Length': 2 lines of Dimens.txt give that name (check shows them)\n";
    const std::string cases = "quorvan-cli: ambiguous dimension 'temperature': it fits 'Temperature', 'TEMPERATURE'\n";
    // The first three rows send the same doubled name through convert, list and names, which must
    // refuse it with the same text. The last one uses a spelling that fits neither line exactly.
    for (const auto& [args, err] : std::vector<std::pair<Args, std::string>>{
             {{"convert", "1", "point", "point", "--dimension", "Length"}, twice},
             {{"list", "Length"}, twice},
             {{"names", "units", "--dimension", "Length"}, twice},
             {{"list", "temperature"}, cases}}) {
        const Result r = RunCli(data, args);
        EXPECT_EQ(r.code, 2) << args.front();
        EXPECT_EQ(r.out, "") << args.front();
        EXPECT_EQ(r.err, err) << args.front();
    }
    // The exact name still decides between names that differ only in case.
    const Result r = RunCli(data, {"convert", "3", "Kelvin", "Celsius", "--dimension", "TEMPERATURE"});
    // TEMPERATURE was picked without complaint, but its units come from Typography.txt, where
    // there is no Kelvin. The failure is thus about the unit and not about the dimension.
    EXPECT_EQ(r.code, 2) << "Typography has no Kelvin";
    // The other spelling reaches the real temperature units: 3 - 273.15 = -270.15.
    EXPECT_EQ(RunCli(data, {"convert", "3", "Kelvin", "Celsius", "--dimension", "Temperature"}).out, "-270.15\n");
}

TEST(Cli, ListsDimensionsAndUnits) {
    TempDataFolder data;
    WriteFolder(data);
    Result r = RunCli(data, {"list"});
    EXPECT_EQ(r.code, 0);
    // The default dimension carries a star and the others two blanks, so the names line up. The
    // separator line is kept here, whereas the names command leaves it out.
    EXPECT_EQ(r.out, "* Length\n  Temperature\n  ----\n  Fuel economy\n  Typography\n");
    r = RunCli(data, {"list", "temperature"});
    EXPECT_EQ(r.code, 0);
    // The columns are name, factor, offset and power, split by tabs. The numbers appear as the
    // file writes them, -27315E-2 and not -273.15, and fields left out in the file are filled in
    // as offset 0 and power 1.
    EXPECT_EQ(r.out,
              "Kelvin\t1\t0\t1 [default From]\nCelsius\t1\t-27315E-2\t1 [default To]\n"
              "Fahrenheit\t18E-1\t-45967E-2\t1\n");
}

// "> -5 degrees, 2" keeps the blank after its mark: a unit the CLI converts
// with and names, as the window does.
TEST(Cli, BlankThenMinusAfterAMarkIsAUnit) {
    TempDataFolder data;
    WriteFolder(data);
    data.WriteData("UnitData/Temperature.txt", "<Kelvin, 1\r\n> -5 degrees, 2\r\n");
    // The unit name begins with '-' like an option, and still has to be taken as a name. The
    // result is 3 * 2 = 6.
    Result r = RunCli(data, {"convert", "3", "Kelvin", "-5 degrees"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "6\n");
    r = RunCli(data, {"names", "units", "--dimension", "temperature"});
    // The names are sorted, not in file order: '-' comes before 'K', so the second line of the
    // file is first here.
    EXPECT_EQ(r.out, "-5 degrees\nKelvin\n");
}

TEST(Cli, HelpAndVersion) {
    TempDataFolder data;
    // WriteFolder is not called in this test: help and version must answer without the files it
    // writes.
    Result r = RunCli(data, {"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Usage: quorvan-cli"), std::string::npos);
    r = RunCli(data, {"--version"});
    EXPECT_EQ(r.out, "quorvan-cli (Quorvan) 2.04\n");
}

#ifndef _WIN32

// Every command's output on a full disk: nothing can be written, so the
// run fails with the reason, and a batch run stops at the first failed write
// (the bad line far behind it is never reached).
struct FullDiskCase {
    // One command whose output has to fail. The arguments follow the --data option, and the input
    // is empty except for the batch runs.
    const char* name;
    Args args;
    std::string input;
};
class CliFullDisk : public testing::TestWithParam<FullDiskCase> {};
TEST_P(CliFullDisk, FailsWithTheReason) {
    TempDataFolder data;
    WriteFolder(data);
    data.WriteData("Aliases.txt", "no equals sign\r\n");  // a finding, so that check has something to write
    // The program is the first element here, so the loop that fills qargs starts at 1.
    Args args{QUORVAN_CLI, "--data", data.paths().dataFolder};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // RunProgram always captures standard output, but this test has to send it to a device, so it
    // sets up the process itself.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The expected message ends in the system's own text for the error, which is English under
    // this setting.
    env.insert("LC_ALL", "C.UTF-8");
    p.setProcessEnvironment(env);
    // On Linux this device opens normally and then refuses every write with the error "no space
    // left". The failure therefore comes while writing and not at the start.
    p.setStandardOutputFile("/dev/full");
    QStringList qargs;
    for (size_t i = 1; i < args.size(); ++i) qargs << QString::fromStdString(args[i]);
    p.start(QString::fromStdString(args[0]), qargs);
    p.write(GetParam().input.data(), static_cast<qint64>(GetParam().input.size()));
    p.closeWriteChannel();
    // Fatal, unlike the check in RunProgram: an exit code means nothing if the program has not
    // ended.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "quorvan-cli: write error: No space left on device\n");
}
std::string ManyLinesThenABadOne() {
    std::string input;
    // Each line gives "1000" and a line end, so the whole output would be about 500000 bytes. That
    // is far more than an ordinary output buffer holds, so a write has to fail well before the
    // last line is read.
    for (int i = 0; i < 100000; ++i) input += "1\n";
    return input + "abc\n";
}
// The long batch fails in the middle of its work. The single-line batch and the short commands
// write so little that it can all wait in a buffer until the end, so they check that an error in
// the last flush is reported as well.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliFullDisk,
    testing::Values(FullDiskCase{"convert", {"convert", "1", "km", "metre"}, ""},
                    FullDiskCase{"batch", {"convert", "-", "km", "metre"}, ManyLinesThenABadOne()},
                    FullDiskCase{"batchOneLine", {"convert", "-", "km", "metre"}, "1"},
                    FullDiskCase{"list", {"list"}, ""},
                    FullDiskCase{"listUnits", {"list", "Length"}, ""},
                    FullDiskCase{"names", {"names", "units"}, ""},
                    FullDiskCase{"check", {"check"}, ""},
                    FullDiskCase{"dataFolder", {"data-folder"}, ""},
                    FullDiskCase{"help", {"--help"}, ""},
                    FullDiskCase{"version", {"--version"}, ""}),
    [](const auto& info) { return info.param.name; });

// A reader that has gone (`| head`): the program ends without a word, killed
// by SIGPIPE as a filter is, or, where SIGPIPE is ignored, with exit status 1.
TEST(Cli, ClosedPipeEndsQuietly) {
    TempDataFolder data;
    WriteFolder(data);
    const std::string folder = data.paths().dataFolder;
    // The same run twice, once with SIGPIPE at its default action and once with it ignored, as a
    // program started by some parents finds it.
    for (const bool ignored : {false, true}) {
        // Two separate pipes: one whose reading end is closed at once, to provoke the error, and
        // one that this test reads to see whether the program says anything.
        int out[2], err[2];
        ASSERT_EQ(::pipe(out), 0);
        ASSERT_EQ(::pipe(err), 0);
        ::close(out[0]);  // no reader from the start
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Puts the writing ends in place as the program's standard output and standard error, in
        // the new process only; the streams of the test program stay as they are.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        struct sigaction ignore {}, old {};
        ignore.sa_handler = SIG_IGN;
        if (ignored) {
            // An ignored signal stays ignored in a started program, and posix_spawn has no
            // attribute that sets this. So the test program itself has to ignore it for a moment.
            ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &old), 0);  // inherited by the child
        } else {
            // Sets the default action explicitly, because the test program may itself have been
            // started with SIGPIPE ignored and would pass that on. The flag on the next line is
            // what makes posix_spawn apply the set.
            posix_spawnattr_setsigdefault(&attr, &pipeSignal);
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        }
        std::vector<std::string> args{QUORVAN_CLI, "--data", folder, "--help"};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must neither change nor go away
        // before posix_spawn has returned.
        for (std::string& a : args) argv.push_back(a.data());
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, QUORVAN_CLI, &actions, &attr, argv.data(), environ);
        // Put back right after the start and before the next fatal check, so that no way out of
        // this test leaves SIGPIPE ignored for the tests that follow.
        if (ignored) ::sigaction(SIGPIPE, &old, nullptr);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(out[1]);
        ::close(err[1]);
        // Checked only after the clean-up above, so a failed start leaves neither the spawn
        // objects nor our writing ends behind. posix_spawn returns the error number itself, and 0
        // means success.
        ASSERT_EQ(spawned, 0);
        std::string messages;
        char buf[4096];
        // The loop ends when no writing end of the pipe is open any more. Ours was closed above
        // and the program's goes when it ends; if ours were still open, read would wait for ever.
        for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) messages.append(buf, static_cast<size_t>(n));
        ::close(err[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(messages, "") << "SIGPIPE ignored: " << ignored;
        if (ignored) {
            // With the signal ignored, the failed write comes back to the program as an error, and
            // it has to end by itself with status 1.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        } else {
            // Here the signal must have killed the program, which is a different thing from an
            // exit with some status, so the signal number is checked and not an exit code.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
        }
    }
}

// Standard input that is a folder is told as such.
TEST(Cli, BatchInputThatIsAFolder) {
    TempDataFolder data;
    WriteFolder(data);
    QProcess p;
    // A folder can be opened for reading, and the error comes only with the first read. The
    // program therefore has to check its reads, or the folder would look like an empty input with
    // exit status 0.
    p.setStandardInputFile(QString::fromStdString(data.paths().unitDataFolder));
    p.start(QUORVAN_CLI, {"--data", QString::fromStdString(data.paths().dataFolder), "convert", "-", "km", "metre"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "quorvan-cli: cannot read standard input: Is a directory\n");
}

#endif

// A damaged data folder: what cannot be read is told first, once a file,
// then what the other files can answer is answered.
struct DamageCase {
    // One kind of damage with one command on the folder that is left. The cases show that the
    // damage matters only to commands that need the missing file.
    const char* name;
    const char* damage;  // "no folder", "no file" (Length.txt), "folder as file" (Length.txt is a folder)
    Args args;
    int code;
    std::string out, err;  // UNITS stands for the unit folder's path
};
class CliDamagedFolder : public testing::TestWithParam<DamageCase> {};
TEST_P(CliDamagedFolder, SaysWhatIsMissingThenAnswers) {
    const auto& c = GetParam();
    TempDataFolder data;
    WriteFolder(data);
    // Printing reads Length's file too: one file, one warning.
    data.WriteData("Dimens.txt", "!Length\r\nTemperature\r\n----\r\nFuel economy, Fuel.txt\r\nTypography\r\nPrinting, Length.txt\r\n");
    const std::filesystem::path units = data.paths().unitDataFolder;
    const std::string damage = c.damage;
    // Takes the whole unit folder away, so all dimensions lose their units while Dimens.txt still
    // names them.
    if (damage == "no folder") std::filesystem::remove_all(units);
    // Runs for both of the other kinds: a folder of this name can only be created once the file is
    // gone.
    if (damage != "no folder") std::filesystem::remove(units / "Length.txt");
    if (damage == "folder as file") std::filesystem::create_directory(units / "Length.txt");
    const Result r = RunCli(data, c.args);
    std::string err = c.err;
    // The path is known only at run time, so the cases write UNITS and it is filled in here; 5 is
    // the length of that word. The search starts from the front after each replacement and relies
    // on a folder path that does not hold the word itself.
    for (size_t at; (at = err.find("UNITS")) != std::string::npos;) err.replace(at, 5, data.paths().unitDataFolder);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    // Native comes after the path has been filled in, so the separators of the whole path are
    // turned, including the one before Length.txt.
    EXPECT_EQ(r.err, Native(err));
}
// Shared by the cases without the file. It names Length alone although Printing reads the same
// file, because the warning is given once for a file, with the first dimension that uses it.
const char* const kNoLength = "quorvan-cli: warning: cannot read the unit file UNITS/Length.txt of 'Length': it does not exist\n";
// A warning does not spoil an answer: Celsius to Fahrenheit still gives 212 and exit 0. Commands
// that need no unit file, or only that of Typography, do not even warn. When the damaged dimension
// is the one asked for, as in "list length", the same reason is an error without the word
// "warning" and the exit status is 1. The "US" among the names is what stands in the brackets of
// Miles per gallon (US).
INSTANTIATE_TEST_SUITE_P(
    Damage, CliDamagedFolder,
    testing::Values(
        DamageCase{"noUnitFolder", "no folder", {"convert", "1", "km", "metre"}, 2, "",
                   "quorvan-cli: warning: cannot read the unit folder UNITS: it does not exist\n"
                   "quorvan-cli: unknown unit 'km'\nunknown unit 'metre'\n"},
        DamageCase{"otherFilesAnswer", "no file", {"convert", "100", "Celsius", "Fahrenheit"}, 0, "212\n", kNoLength},
        DamageCase{"namesFromTheOthers", "no file", {"names", "units", "--dimension", "Typography"}, 0, "pica\npoint\n", ""},
        DamageCase{"allNames", "no file", {"names", "dimensions"}, 0, "Fuel economy\nLength\nPrinting\nTemperature\nTypography\n", ""},
        DamageCase{"namesWarnOnce", "folder as file", {"names", "units"}, 0,
                   "Celsius\nFahrenheit\nKelvin\nLitres per 100 km\nMiles per gallon (US)\nUS\npica\npoint\n",
                   "quorvan-cli: warning: cannot read the unit file UNITS/Length.txt of 'Length': it is a folder\n"},
        DamageCase{"unitOfTheMissingFile", "no file", {"convert", "1", "km", "Kelvin"}, 2, "",
                   std::string(kNoLength) + "quorvan-cli: unknown unit 'km'; closest: Miles per gallon (US) (Fuel economy), pica "
                                              "(Typography), Kelvin (Temperature), point (Typography), Celsius (Temperature)\n"},
        DamageCase{"namedDimension", "no file", {"list", "length"}, 1, "",
                   "quorvan-cli: cannot read the unit file UNITS/Length.txt of 'Length': it does not exist\n"}),
    [](const auto& info) { return info.param.name; });

// The names the shell completion offers: sorted, each once, separators left
// out; the symbols as the name writes them and the aliases that find a unit.
TEST(Cli, NamesForCompletion) {
    TempDataFolder data;
    WriteFolder(data);
    // The three aliases are a plain one, one whose unit does not exist and one whose unit is in
    // another dimension than Length.
    data.WriteData("Aliases.txt", "klicks = kilometre (km)\r\nnowhere = furlong\r\nmpg = Miles per gallon (US)\r\n");
    Result r = RunCli(data, {"names", "dimensions"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "Fuel economy\nLength\nTemperature\nTypography\n");
    r = RunCli(data, {"names", "units", "--dimension", "length"});
    EXPECT_EQ(r.code, 0) << r.err;
    // A unit with a symbol is offered twice, as the full name "kilometre (km)" and as "km". The
    // alias klicks sorts between them, and mpg is missing because its unit is not in Length.
    EXPECT_EQ(r.out, "foot\ninch\nkilometre (km)\nklicks\nkm\nmetre\npoint\n");
    r = RunCli(data, {"names", "units"});
    // The line ends on both sides make this a match of a whole line, so a longer name that merely
    // contains the words would not count.
    EXPECT_NE(r.out.find("\nMiles per gallon (US)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nmpg\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nFahrenheit\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("nowhere"), std::string::npos) << r.out;
    // The first and the last place found are the same, so there is just one such line, although
    // point is a unit of both Length and Typography.
    EXPECT_EQ(r.out.find("\npoint\n"), r.out.rfind("\npoint\n")) << "each name once:\n" << r.out;
    // No word, a wrong word and one word too many all get the same usage message and status 2.
    for (const Args& bad : {Args{"names"}, Args{"names", "aliases"}, Args{"names", "units", "x"}}) {
        r = RunCli(data, bad);
        EXPECT_EQ(r.code, 2) << bad.size() << " words, the last " << bad.back();
        EXPECT_NE(r.err.find("names takes dimensions or units"), std::string::npos) << r.err;
    }
    r = RunCli(data, {"names", "units", "--dimension", "Nothing"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("unknown dimension"), std::string::npos) << r.err;
}

TEST(CliCheck, CleanFolderReportsNothing) {
    TempDataFolder data;
    WriteFolder(data);
    const Result r = RunCli(data, {"check"});
    // Shows that WriteFolder itself gives no findings. The other check tests rely on this when
    // they put down every reported line to the file they changed.
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST(CliCheck, ReportsEachSilentlySkippedLineWithItsNumber) {
    TempDataFolder data;
    WriteFolder(data);
    data.WriteData("Quorvan.txt", "; options\r\nAutoCalc = Y\r\nColour = blue\r\nFormat = X\r\n");
    data.WriteData("Dimens.txt", "!Length\r\nVolume\r\n!Temperature\r\n");
    data.WriteData("DecDigit.txt", "2\r\n19\r\nabc\r\n!3\r\n");
    data.WriteData("TotDigit.txt", "1\r\n!4\r\n");
    data.WriteData("UnitData/Length.txt",
                   "; length\r\n<metre, 1\r\nyard\r\nfoot, 0\r\ninch, 0.0254\r\nmile, 1, x\r\nchain, 1, 0, 0\r\n"
                   "rod, 1, 0, 1, 5\r\nmetre, 1\r\n<>furlong, 1\r\n<league, 1\r\n");
    const Result r = RunCli(data, {"--locale", "C", "check"}, "de_DE.UTF-8");
    EXPECT_EQ(r.code, 1);
    // These two paths end in a separator, so a file name can follow directly; dataFolder and
    // unitDataFolder, used elsewhere, do not.
    const std::string dp = data.paths().dataPath, up = data.paths().unitDataPath;
    const std::vector<std::string> expected = {
        dp + "Quorvan.txt:3: unknown option key 'Colour'",
        dp + "Quorvan.txt:4: Format value 'X' is not A, S, F or G; it is ignored",
        dp + "Dimens.txt:1: default mark is overridden by the one on line 3",
        up + "Length.txt:2: default From mark is overridden by the one on line 10",
        up + "Length.txt:3: line is skipped: no factor",
        up + "Length.txt:4: line is skipped: factor is zero",
        up + "Length.txt:6: line is skipped: offset 'x' is not a number",
        up + "Length.txt:7: line is skipped: power is zero",
        up + "Length.txt:8: line is skipped: a fifth field '5' is not allowed",
        up + "Length.txt:9: unit 'metre' appears twice (first on line 2)",
        up + "Length.txt:10: only one default mark counts per line; '>' is part of the name",
        up + "Length.txt:10: default From mark is overridden by the one on line 11",
        dp + "Dimens.txt:2: unit file of 'Volume' is missing or unreadable: " + up + "Volume.txt",
        dp + "DecDigit.txt:2: entry '19' is outside 0..18",
        dp + "DecDigit.txt:3: entry 'abc' is not a number",
        dp + "TotDigit.txt:1: entry '1' is outside 2..18",
    };
    // Looks for each line anywhere in the output, so neither the order nor extra findings matter
    // here. CliCheckFindings below compares the whole output.
    for (const auto& line : expected) EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << "missing: " << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("Length.txt:5:"), std::string::npos) << "0.0254 is a number under --locale C";
}

// Lines the readers accept but not as they look: a comma always ends a name,
// also a separator's, so the list shows only the text before it; a blank kept
// after a default mark makes a real entry of a name that reads like a separator.
// A text as Notepad saves "Unicode": UTF-16, little-endian, with its mark.
std::string Utf16(std::string_view ascii) {
    // The two bytes of the little-endian mark. The input must be ASCII, as every character is
    // turned into its own byte and a zero byte.
    std::string bytes = "\xFF\xFE";
    // The braces append exactly two characters, the NUL among them; appended as a C string, the
    // NUL would be lost.
    for (const char c : ascii) bytes += {c, '\0'};
    return bytes;
}

// One file put into the otherwise clean folder, with every finding it must give. An empty list
// means that the file has to pass.
struct CheckCase {
    const char* name;
    const char* file;  // relative to the data folder
    std::string content;
    std::vector<std::string> findings;  // relative FILE:LINE: reason, in order
};
class CliCheckFindings : public testing::TestWithParam<CheckCase> {};
TEST_P(CliCheckFindings, ReportsExactlyTheseLines) {
    const auto& c = GetParam();
    TempDataFolder data;
    WriteFolder(data);
    // Replaces just this one file after WriteFolder, so all findings come from it or from its
    // effect on the others.
    data.WriteData(c.file, c.content);
    const Result r = RunCli(data, {"check"});
    std::string expected;
    for (const auto& f : c.findings) expected += data.paths().dataPath + Native(f) + "\n";
    EXPECT_EQ(r.out, expected);
    // A single finding is enough for status 1. Standard error stays empty even then, because
    // findings are the result of check and go to standard output.
    EXPECT_EQ(r.code, c.findings.empty() ? 0 : 1);
    EXPECT_EQ(r.err, "");
}
// The text before the comma is what the list shows, so "--- Fuel, money ---" is cut to "--- Fuel"
// and reported. The last case is the counterpart: a comma inside a comment, or one followed only
// by empty fields, loses nothing and gives no finding. In the case about the third field,
// "Temperature, , apart" leaves the file name empty and is accepted without a finding.
INSTANTIATE_TEST_SUITE_P(
    SeparatorNames, CliCheckFindings,
    testing::Values(
        CheckCase{"unitSeparatorCut", "UnitData/Length.txt",
                  "; length\r\n<metre, 1\r\n--- Economy (distance per fuel, power -1) ---\r\n>foot, 3048E-4\r\n",
                  {"UnitData/Length.txt:3: the name is cut at the comma: the list shows '--- Economy (distance per fuel'"}},
        CheckCase{"markedSeparatorShowsNameWithoutMark", "UnitData/Length.txt",
                  "<metre, 1\r\n>--- SI, metric\r\nfoot, 3048E-4\r\n",
                  {"UnitData/Length.txt:2: the name is cut at the comma: the list shows '--- SI'"}},
        CheckCase{"minusNameWithFactor", "UnitData/Temperature.txt",
                  "<Kelvin, 1\r\n-40 degrees, 1\r\n>Celsius, 1, -27315E-2\r\n",
                  {"UnitData/Temperature.txt:2: the name is cut at the comma: the list shows '-40 degrees'"}},
        CheckCase{"dimensionSeparatorCut", "Dimens.txt",
                  "!Length\r\nTemperature\r\n!--- Fuel, money ---\r\nFuel economy, Fuel.txt\r\n",
                  {"Dimens.txt:1: default mark is overridden by the one on line 3",
                   "Dimens.txt:3: the name is cut at the comma: the list shows '--- Fuel'"}},
        CheckCase{"blankAfterMarkThenMinusIsAUnit", "UnitData/Temperature.txt",
                  "<Kelvin, 1\r\n> -5 degrees, 1\r\nCelsius, 1, -27315E-2\r\n",
                  {"UnitData/Temperature.txt:2: the name ' -5 degrees' begins with a blank: the line is a unit, "
                   "not a separator (a separator's '-' comes right after the mark)"}},
        CheckCase{"blankAfterMarkThenMinusIsADimension", "Dimens.txt",
                  "!Length\r\nTemperature\r\n! ----, Length.txt\r\n",
                  {"Dimens.txt:1: default mark is overridden by the one on line 3",
                   "Dimens.txt:3: the name ' ----' begins with a blank: the line is a dimension, "
                   "not a separator (a separator's '-' comes right after the mark)"}},
        CheckCase{"unknownThirdFieldOfADimension", "Dimens.txt",
                  "!Length, Length.txt, aprt\r\nTemperature, , apart\r\n",
                  {"Dimens.txt:1: third field 'aprt' is not read: only 'apart' is known (it keeps the dimension "
                   "out of readings that another dimension has)"}},
        // A binary or damaged file's bytes are shown, not sent to the terminal.
        CheckCase{"fileTextEscaped", "UnitData/Length.txt",
                  "<metre, 1\r\n>foot, 3048E-4\r\nrod, 1\x1b[2J\xff\r\nm\x07m, 1\r\nm\x07m, 2\r\n",
                  {"UnitData/Length.txt:3: line is skipped: factor '1\\x1B[2J\\xFF' is not a number",
                   "UnitData/Length.txt:5: unit 'm\\x07m' appears twice (first on line 4)"}},
        CheckCase{"commaInCommentOrEmptyFieldsIsClean", "UnitData/Length.txt",
                  "---- SI ; metre, kilometre\r\n<metre, 1\r\n---- Imperial, ,\r\n>foot, 3048E-4\r\n",
                  {}}),
    [](const auto& info) { return info.param.name; });

// Lines that the readers take otherwise than they look, and files they can
// make nothing of: the window says nothing of these.
INSTANTIATE_TEST_SUITE_P(
    SilentReadings, CliCheckFindings,
    testing::Values(
        // --dimension cannot choose between them; a name in another case can be chosen.
        CheckCase{"dimensionNamedTwice", "Dimens.txt",
                  "!Length\r\nTemperature\r\n----\r\nLength, Typography.txt\r\nLENGTH, Typography.txt\r\n",
                  {"Dimens.txt:4: dimension 'Length' appears twice (first on line 1)"}},
        // What the window reads as off, ignores or lets a later line undo, in silence.
        CheckCase{"onOffNeitherYesNorNo", "Quorvan.txt",
                  "AutoCalc = maybe\r\nAutoFocus\r\nFormat = Auto\r\nFormat =\r\n",
                  {"Quorvan.txt:1: AutoCalc value 'maybe' is not Y or N; it is read as N (off)",
                   "Quorvan.txt:2: AutoFocus value '' is not Y or N; it is read as N (off)",
                   "Quorvan.txt:3: Format value 'Auto' is not A, S, F or G; it is ignored",
                   "Quorvan.txt:4: Format value '' is not A, S, F or G; it is ignored"}},
        CheckCase{"laterLineOverrides", "Quorvan.txt",
                  "AutoCalc = Y\r\nFormat = S\r\nautocalc = n ; lower case\r\nFormat = X\r\nFORMAT = g\r\n"
                  "FileViewer = less\r\nFileViewer =\r\nAutoFocus = y\r\n",
                  {"Quorvan.txt:1: AutoCalc line is overridden by the one on line 3",
                   "Quorvan.txt:4: Format value 'X' is not A, S, F or G; it is ignored",
                   "Quorvan.txt:2: Format line is overridden by the one on line 5"}},
        CheckCase{"keySaveWouldOverwrite", "Quorvan.txt",
                  "AutoCalc = Y\r\nAutoCalcDelay = 500\r\nFormatting=yes\r\nAutoFocusDelay\r\nColour = blue\r\n",
                  {"Quorvan.txt:2: option key 'AutoCalcDelay' is not read, and the window's Save would overwrite the "
                   "line with the AutoCalc option",
                   "Quorvan.txt:3: option key 'Formatting' is not read, and the window's Save would overwrite the "
                   "line with the Format option",
                   "Quorvan.txt:4: option key 'AutoFocusDelay' is not read, and the window's Save would overwrite "
                   "the line with the AutoFocus option",
                   "Quorvan.txt:5: unknown option key 'Colour'"}},
        CheckCase{"unitFileWithoutAUnit", "UnitData/Typography.txt", "---- Points\r\n; none yet\r\npica\r\n",
                  {"UnitData/Typography.txt:3: line is skipped: no factor",
                   "UnitData/Typography.txt: no line gives a unit: the dimension has nothing to convert"}},
        CheckCase{"emptyUnitFile", "UnitData/Typography.txt", "",
                  {"UnitData/Typography.txt: no line gives a unit: the dimension has nothing to convert"}},
        // Said once, instead of a line of the bytes before the first NUL.
        CheckCase{"utf16UnitFile", "UnitData/Typography.txt", Utf16("<point, 1\r\n>pica, 1E-1\r\n"),
                  {"UnitData/Typography.txt: saved as UTF-16? The data files are read as bytes of UTF-8 (or the "
                   "system's code page), and the first NUL byte ends them: save it as UTF-8"}},
        CheckCase{"utf16BigEndianWithoutMark", "UnitData/Typography.txt", std::string("\0<\0p", 4),
                  {"UnitData/Typography.txt: saved as UTF-16? The data files are read as bytes of UTF-8 (or the "
                   "system's code page), and the first NUL byte ends them: save it as UTF-8"}},
        CheckCase{"utf16OptionsFile", "Quorvan.txt", Utf16("AutoCalc = Y\r\n"),
                  {"Quorvan.txt: saved as UTF-16? The data files are read as bytes of UTF-8 (or the system's code "
                   "page), and the first NUL byte ends them: save it as UTF-8"}}),
    [](const auto& info) { return info.param.name; });

TEST(CliCheck, ReportsAliasLinesThatNameNoUnitOrSeveral) {
    TempDataFolder data;
    WriteFolder(data);
    // Two cups that differ only in their qualifier, so that the bare word cup fits both and the
    // alias c below becomes ambiguous.
    data.WriteData("UnitData/Typography.txt", "<point, 1\r\n>pica, 1E-1\r\nCup (metric), 2\r\nCup (Japan), 3\r\n");
    data.WriteData("Aliases.txt",
                   "; aliases\r\nfeet = foot\r\nbad line\r\nx = parsec\r\ny = metre, Fuel economy\r\nc = cup ; both\r\n"
                   "q = metre, Nowhere\r\nkm2 = KILOMETRE\r\n = foot\r\n");
    const Result r = RunCli(data, {"check"});
    const std::string a = data.paths().dataPath + "Aliases.txt:";
    EXPECT_EQ(r.out, a + "3: line is skipped: no '=' between alias and unit name\n" +
                         a + "9: line is skipped: no alias before '='\n" +
                         a + "4: alias 'x' names no unit: 'parsec'\n" +
                         a + "5: alias 'y' names no unit: 'metre' in 'Fuel economy'\n" +
                         a + "6: alias 'c' is ambiguous: 'cup' fits Cup (metric), Cup (Japan) in 'Typography'\n" +
                         a + "7: alias 'q' names an unknown dimension 'Nowhere'\n");
    EXPECT_EQ(r.code, 1);
}

// A word that is one unit's symbol and another's name, or an alias and
// another unit's symbol, reads as both: said as a hint, which leaves the exit
// status alone. Names and qualifiers that units share on purpose are not.
TEST(CliCheck, HintsAtWordsThatReadAsTwoUnits) {
    TempDataFolder data;
    WriteFolder(data);
    data.WriteData("UnitData/Length.txt",
                   "<metre, 1\r\n>foot (ft), 3.28\r\nScandinavian mile (mil), 1E-4\r\nThou / mil (th), 39370\r\n"
                   "inch, 39.37\r\nMile (US), 6.2E-4\r\nMile (UK), 6.3E-4\r\nLeague (UK), 2E-4\r\n");
    // Makes ft an alias of inch although it is the symbol of foot. The alias miles clashes with
    // nothing and must stay unmentioned.
    data.WriteData("Aliases.txt", "ft = inch\r\nmiles = Mile (US)\r\n");
    const Result r = RunCli(data, {"check"});
    const std::string f = data.paths().unitDataPath + "Length.txt:";
    EXPECT_EQ(r.out, f + "2: hint: 'ft' reads as 'foot (ft)' and 'inch' (line 5) at one step: the CLI lists the readings, "
                         "and converts only with a fuller name\n" +
                         f + "3: hint: 'mil' reads as 'Scandinavian mile (mil)' and 'Thou / mil (th)' (line 4) at one "
                         "step: the CLI lists the readings, and converts only with a fuller name\n");
    EXPECT_EQ(r.code, 0);
    // With a finding beside them, the finding alone sets the status.
    data.WriteData("TotDigit.txt", "1\r\n!4\r\n");
    // The entry 1 lies outside 2..18, the same finding as in the longer test above.
    EXPECT_EQ(RunCli(data, {"check"}).code, 1);
}

TEST(CliCheck, HintsAtTheOtherDecimalSeparator) {
    TempDataFolder data;
    WriteFolder(data);
    // Here no --locale is given, so the comma setting of the environment decides and the point in
    // 0.0254 makes the factor unreadable. The metre line has no separator and is read under either
    // setting.
    data.WriteData("UnitData/Length.txt", "<metre, 1\r\n>inch, 0.0254\r\n");
    const Result r = RunCli(data, {"check"}, "de_DE.UTF-8");
    // Only a part is compared, up to the note on the separator that the number uses. That note
    // tells this case from a factor that is no number under any setting.
    EXPECT_NE(r.out.find("Length.txt:2: line is skipped: factor '0.0254' is not a number (it uses '.' as decimal separator"),
              std::string::npos)
        << r.out;
}
