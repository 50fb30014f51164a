// The Windows resources: the resource script compiled by windres into a .res
// file, which is read back record by record, and its contents checked against
// the icon file, the manifest and the project's version.

#include "filebytes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Types and names are numbers, written "#14" as Windows writes them, or strings.
struct Resource
{
    QString type;
    QString name;
    quint16 language = 0;
    QByteArray data;
};

// A node of the version resource: a key, a value, and nodes of its own.
struct VersionNode
{
    QString key;
    quint16 type = 0; // 1: the value is text
    QByteArray value;
    QList<VersionNode> children;

    QStringList childKeys() const
    {
        QStringList keys;
        for (const VersionNode &child : children)
            keys << child.key;
        return keys;
    }
    QString text() const
    {
        // The value is raw bytes, two to a UTF-16 unit, hence the halved size. The text is cut at
        // its first null, which drops the terminator and any padding after it.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(value.constData()),
                                  value.size() / 2)
                .section(QChar(0), 0, 0);
    }
};

using Attributes = QMap<QString, QString>;

qsizetype alignedTo4(qsizetype offset)
{
    // Rounds up to a multiple of 4 and leaves a multiple alone: 5 becomes 8, and 8 stays 8.
    return (offset + 3) & ~qsizetype(3);
}

QString readUtf16(const QByteArray &data, qsizetype &offset)
{
    QString text;
    // Stops at the terminator or at the end of the data, so an unterminated string cannot run on.
    while (offset + 2 <= data.size() && word(data, offset) != 0) {
        text += QChar(word(data, offset));
        offset += 2;
    }
    // Steps over the two-byte terminator, leaving the caller at the first byte after the string:
    // "AB" moves the offset by 6.
    offset += 2;
    return text;
}

QString readId(const QByteArray &data, qsizetype &offset)
{
    // A first word of 0xFFFF marks a number, held in the next word: FF FF 0E 00 reads as "#14" and
    // takes 4 bytes. Anything else is a null-terminated string.
    if (word(data, offset) == 0xFFFF) {
        const QString id = QStringLiteral("#%1").arg(word(data, offset + 2));
        offset += 4;
        return id;
    }
    return readUtf16(data, offset);
}

// A .res file: records of a header (sizes, type, name, padding to 32 bits,
// then fixed fields) and their data, each record starting on a 32-bit boundary.
// The first record is empty and marks the file as 32-bit resources.
QList<Resource> readResources(const QByteArray &file, QString &fault)
{
    QList<Resource> resources;
    qsizetype offset = 0;
    bool first = true;
    while (offset < file.size()) {
        // 32 bytes is the smallest header: 8 for the two sizes, 4 each for a numeric type and
        // name, and 16 of fixed fields.
        if (offset % 4 != 0 || offset + 32 > file.size()) {
            fault = QStringLiteral("record at %1 misplaced or cut short").arg(offset);
            return {};
        }
        const quint32 dataSize = dword(file, offset);
        const quint32 headerSize = dword(file, offset + 4);
        qsizetype field = offset + 8;
        Resource resource;
        resource.type = readId(file, field);
        resource.name = readId(file, field);
        // A string name can end off a 32-bit boundary. For #14/MAINICON the type ends at byte 12
        // of the record and the name, 18 bytes with its null, at 30, so the fixed fields start at
        // 32 and the header is 48 bytes long.
        field = alignedTo4(field);
        resource.language = word(file, field + 6);
        // Compares the header length the record states with the length found by parsing, so a
        // misread type or name is reported here instead of yielding data from the wrong place.
        if (field + 16 != offset + headerSize) {
            fault = QStringLiteral("header of %1/%2 is %3 bytes, its fields take %4")
                            .arg(resource.type, resource.name)
                            .arg(headerSize)
                            .arg(field + 16 - offset);
            return {};
        }
        // The leading marker record is checked but not returned, so the callers see only real
        // resources.
        if (first && (dataSize != 0 || headerSize != 32 || resource.type != "#0")) {
            fault = QStringLiteral("no empty record first");
            return {};
        }
        resource.data = file.mid(offset + headerSize, dataSize);
        if (!first)
            resources << resource;
        first = false;
        // The stated data size leaves out the padding, so the next record starts at the rounded-up
        // offset. After the last record this may pass the end of the file, which simply ends the
        // loop.
        offset = alignedTo4(offset + headerSize + dataSize);
    }
    return resources;
}

// wLength, wValueLength (in characters for text), wType, the key, padding, the
// value, padding, then children up to wLength.
VersionNode readVersionNode(const QByteArray &data, qsizetype offset)
{
    VersionNode node;
    // Fewer than 6 bytes cannot hold the three leading words, so the node comes back empty.
    if (offset + 6 > data.size())
        return node;
    // The length counts the whole node with its children, so it also bounds the loop that reads
    // them.
    const qsizetype end = offset + word(data, offset);
    const quint16 valueLength = word(data, offset + 2);
    node.type = word(data, offset + 4);
    qsizetype field = offset + 6;
    node.key = readUtf16(data, field);
    // Offsets count from the start of the whole resource, not of the node. In the root, the key
    // VS_VERSION_INFO ends at 6 + 32 = 38, the value starts at 40, and after its 52 bytes the
    // first child starts at 92.
    field = alignedTo4(field);
    // Text lengths are in characters of two bytes, other lengths already in bytes.
    const qsizetype valueBytes = node.type == 1 ? valueLength * 2 : valueLength;
    node.value = data.mid(field, valueBytes);
    field = alignedTo4(field + valueBytes);
    while (field < end && field < data.size()) {
        node.children << readVersionNode(data, field);
        // Moves on by the child's own length. Taking at least 1 keeps a child of length 0 from
        // looping for ever: from 92 the next offset would be 96.
        field = alignedTo4(field + qMax<quint16>(word(data, field), 1));
    }
    return node;
}

} // namespace

// initTestCase() compiles the script once and fills the member lists, which the tests then only
// read.
class WindowsResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingButIconsVersionAndManifest();
    void iconGroupHoldsTheIconFileInOrder();
    void fixedVersion();
    void versionStrings();
    void manifestElements();
    void manifestAttributes_data();
    void manifestAttributes();

private:
    // Returns the first match, or null if there is none. The pointer leads into resources_, so it
    // holds only while that list is left unchanged.
    const Resource *find(const QString &type, const QString &name) const
    {
        for (const Resource &resource : resources_) {
            if (resource.type == type && resource.name == name)
                return &resource;
        }
        return nullptr;
    }
    // Parsed afresh on each call. If the resource is absent the node is empty, and the callers'
    // checks on its key or children then fail.
    VersionNode versionRoot() const
    {
        const Resource *version = find("#16", "#1");
        return version ? readVersionNode(version->data, 0) : VersionNode();
    }

    QList<Resource> resources_;
    QMap<QString, QXmlStreamAttributes> manifest_; // by element path
    QMap<QString, QString> manifestNamespaces_;
    // Keeps element paths in document order, repeats included, which the two maps cannot show
    // because they hold one entry per path.
    QStringList manifestOrder_;
};

void WindowsResourcesTest::initTestCase()
{
    const QString windres = QStandardPaths::findExecutable("i686-w64-mingw32-windres");
    // A skip during setup skips the whole test case, so a machine without the cross tools does not
    // report failures.
    if (windres.isEmpty())
        QSKIP("i686-w64-mingw32-windres is not installed (package binutils-mingw-w64-i686)");
    // windres asks the MinGW compiler for preprocessing by default; the host's does as well.
    const QString cpp = QStandardPaths::findExecutable("cpp");
    QVERIFY2(!cpp.isEmpty(), "no C preprocessor (cpp)");

    // The directory and the .res file in it are deleted when this function returns, so the
    // resources are read into memory before then.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString res = dir.filePath("Pellory_Small.res");
    QProcess process;
    process.start(windres,
                  {"--preprocessor=" + cpp, "--include-dir=" RES_DIR, "--input-format=rc",
                   "--output-format=res", "--input=" RC_FILE, "--output=" + res});
    // Waits up to a minute. It also returns false if the process never started.
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());

    QString fault;
    // If the file cannot be read, readFile() returns nothing, and readResources() then gives an
    // empty list with no fault. The manifest lookup below catches that case.
    resources_ = readResources(readFile(res), fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    const Resource *manifestResource = find("#24", "#1");
    QVERIFY2(manifestResource, "no RT_MANIFEST 1");
    QXmlStreamReader xml(manifestResource->data);
    // The names of the elements open at this point. A dependency element inside assembly is
    // recorded as "assembly/dependency", and each end tag takes the last name off again.
    QStringList path;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            path << xml.name().toString();
            manifestOrder_ << path.join('/');
            manifest_.insert(path.join('/'), xml.attributes());
            manifestNamespaces_.insert(path.join('/'), xml.namespaceUri().toString());
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // A parsing error also ends the loop above, so it has to be asked for separately.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void WindowsResourcesTest::nothingButIconsVersionAndManifest()
{
    QStringList found;
    for (const Resource &resource : resources_) {
        found << resource.type + '/' + resource.name;
        // One language throughout, that of the version strings.
        QCOMPARE(resource.language, 0x0409);
    }
    // Sorted as text, which puts "#14" and "#24" ahead of "#3". The whole list is compared, so a
    // missing, extra or repeated resource fails.
    found.sort();
    QCOMPARE(found,
             QStringList({"#14/MAINICON", "#16/#1", "#24/#1", "#3/#1", "#3/#2", "#3/#3", "#3/#4",
                          "#3/#5"}));
}

// RT_GROUP_ICON is the .ico's directory with resource ids in place of file
// offsets; each RT_ICON it names must hold that image's bytes unchanged.
void WindowsResourcesTest::iconGroupHoldsTheIconFileInOrder()
{
    const QByteArray ico = readFile(RES_DIR "/Pellory_Small.ico");
    // The directory read in the loop below takes 6 + 16 * 5 = 86 bytes, so a missing or short file
    // has to stop here.
    QVERIFY(ico.size() > 6 + 16 * 5);
    const Resource *group = find("#14", "MAINICON");
    QVERIFY(group);
    const QByteArray &directory = group->data;
    // Group entries take 14 bytes against 16 in the .ico, because a 2-byte id replaces the 4-byte
    // offset.
    QCOMPARE(directory.size(), 6 + 14 * 5);
    QCOMPARE(word(directory, 0), 0);
    QCOMPARE(word(directory, 2), 1);
    QCOMPARE(word(directory, 4), 5);

    const int sides[] = {0, 48, 32, 24, 16}; // 0 stands for 256
    for (int i = 0; i < 5; ++i) {
        const QByteArray entry = directory.mid(6 + 14 * i, 14);
        QCOMPARE(quint8(entry[0]), sides[i]);
        QCOMPARE(quint8(entry[1]), sides[i]);
        QCOMPARE(word(entry, 4), 1); // planes
        QCOMPARE(word(entry, 6), 32); // bits per pixel
        // The id names the RT_ICON record to compare: an id of 2 is looked up as "#2".
        const Resource *image = find("#3", QStringLiteral("#%1").arg(word(entry, 12)));
        QVERIFY(image);
        QCOMPARE(dword(entry, 8), quint32(image->data.size()));
        // An .ico entry holds the image size at byte 8 and its file offset at byte 12. For i = 1
        // these are read at 30 and 34.
        const QByteArray fileImage
                = ico.mid(dword(ico, 6 + 16 * i + 12), dword(ico, 6 + 16 * i + 8));
        QVERIFY2(image->data == fileImage, qPrintable(QString::number(i)));
    }
}

// VS_FIXEDFILEINFO, in the order of its thirteen fields.
void WindowsResourcesTest::fixedVersion()
{
    const VersionNode root = versionRoot();
    QCOMPARE(root.key, "VS_VERSION_INFO");
    QCOMPARE(root.type, 0);
    // Thirteen fields of four bytes each. The loop at the end reads all of them, so the size is
    // settled first.
    QCOMPARE(root.value.size(), 52);

    const QStringList numbers = QStringLiteral(PROJECT_VERSION).split('.');
    QCOMPARE(numbers.size(), 4);
    const quint32 high = numbers[0].toUInt() << 16 | numbers[1].toUInt();
    const quint32 low = numbers[2].toUInt() << 16 | numbers[3].toUInt();
    const quint32 expected[] = {
            0xFEEF04BD, // signature
            0x00010000, // structure version
            high,       low, // file version
            high,       low, // product version
            0x3F, // flags mask
            0, // flags: not a debug, patched or pre-release build
            0x4, // VOS__WINDOWS32
            0x1, // VFT_APP
            0, // subtype
            0,          0, // no date
    };
    for (int field = 0; field < 13; ++field)
        QVERIFY2(dword(root.value, field * 4) == expected[field],
                 qPrintable(QString::number(field)));
}

void WindowsResourcesTest::versionStrings()
{
    const VersionNode root = versionRoot();
    // The exact list of children is checked before they are indexed. A failed comparison leaves
    // the function, so children[0] and children[1] exist below.
    QCOMPARE(root.childKeys(), QStringList({"StringFileInfo", "VarFileInfo"}));

    const VersionNode &strings = root.children[0];
    QCOMPARE(strings.childKeys(), QStringList({"040904E4"}));
    const VersionNode &table = strings.children[0];
    QCOMPARE(table.childKeys(), QStringList({"FileVersion", "ProductVersion"}));
    for (const VersionNode &value : table.children) {
        QCOMPARE(value.type, 1);
        QCOMPARE(value.text(), PROJECT_VERSION);
    }

    const VersionNode &variables = root.children[1];
    QCOMPARE(variables.childKeys(), QStringList({"Translation"}));
    // US English, Windows Latin-1: the same pair as the string table's name.
    QCOMPARE(variables.children[0].value, QByteArray("\x09\x04\xE4\x04", 4));
}

// A dependency on the version 6 common controls and an unelevated, non-UI-access
// start; nothing about DPI, supported systems or the program's own identity.
void WindowsResourcesTest::manifestElements()
{
    // initTestCase() has already failed if this resource is absent, so the pointer is not null
    // here. The manifest has to be embedded byte for byte.
    QCOMPARE(find("#24", "#1")->data, readFile(RES_DIR "/Pellory_Small.manifest"));
    QCOMPARE(manifestOrder_,
             QStringList(
                     {"assembly", "assembly/dependency", "assembly/dependency/dependentAssembly",
                      "assembly/dependency/dependentAssembly/assemblyIdentity",
                      "assembly/trustInfo", "assembly/trustInfo/security",
                      "assembly/trustInfo/security/requestedPrivileges",
                      "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel"}));
    // trustInfo belongs to a later namespace than the root, so its own declaration has to be there
    // and not be inherited.
    QCOMPARE(manifestNamespaces_.value("assembly"), "urn:schemas-microsoft-com:asm.v1");
    QCOMPARE(manifestNamespaces_.value("assembly/trustInfo"), "urn:schemas-microsoft-com:asm.v3");
}

void WindowsResourcesTest::manifestAttributes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<Attributes>("attributes");

    QTest::newRow("root") << "assembly" << Attributes{{"manifestVersion", "1.0"}};
    QTest::newRow("common controls") << "assembly/dependency/dependentAssembly/assemblyIdentity"
                                     << Attributes{{"type", "win32"},
                                                   {"name", "Microsoft.Windows.Common-Controls"},
                                                   {"version", "6.0.0.0"},
                                                   {"processorArchitecture", "*"},
                                                   {"publicKeyToken", "6595b64144ccf1df"},
                                                   {"language", "*"}};
    QTest::newRow("execution level")
            << "assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel"
            << Attributes{{"level", "asInvoker"}, {"uiAccess", "false"}};
}

void WindowsResourcesTest::manifestAttributes()
{
    QFETCH(QString, element);
    // The alias is needed here: the comma in QMap<QString, QString> would split the macro's
    // arguments.
    QFETCH(Attributes, attributes);
    Attributes found;
    // An element that is not in the manifest yields no attributes, so the comparison fails instead
    // of passing unnoticed.
    for (const QXmlStreamAttribute &attribute : manifest_.value(element))
        found.insert(attribute.qualifiedName().toString(), attribute.value().toString());
    // Maps compare without regard to the order in the file, but an extra attribute fails just as a
    // missing one does.
    QCOMPARE(found, attributes);
}

QTEST_GUILESS_MAIN(WindowsResourcesTest)
#include "tst_winres.moc"
