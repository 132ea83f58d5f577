#include "app/backup_copies.h"
#include "app/pg_tools.h"
#include "app/run_end_backup.h"
#include "app/server_backup.h"
#include "app/server_restore.h"
#include "app/server_rooms.h"
#include "data/pg_connection.h"
#include "data/visit_store.h"
#include "data/workspace.h"
#include "support/clinic_database.h"
#include "support/data_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quillora;
using namespace quillora::test;

namespace {

TEST(ToolConnection, ThePasswordLeavesTheCommandLineAndTheRestStaysAsWritten)
{
    const struct { const char *given; const char *password; QStringList kept; } cases[] = {
        {"host=/run/pg dbname=诊所 user=room password=secret", "secret", {"host='/run/pg'", "dbname='诊所'", "user='room'"}},
        {"postgresql://room:p%40ss@db.clinic:5433/诊所?sslmode=require", "p@ss",
         {"host='db.clinic'", "port='5433'", "dbname='诊所'", "sslmode='require'"}},
        {"dbname='a b' password='it\\'s \\\\ x'", "it's \\ x", {"dbname='a b'"}},
        {"dbname=clinic application_name=x", "", {"dbname='clinic'", "application_name='x'"}},
    };
    for (const auto &c : cases) {
        const ToolConnection split = toolConnection(QString::fromUtf8(c.given));
        EXPECT_TRUE(split.problem.isEmpty()) << c.given;
        EXPECT_EQ(split.password, QString::fromUtf8(c.password)) << c.given;
        EXPECT_FALSE(split.conninfo.contains(QStringLiteral("password"))) << c.given;
        for (const QString &kept : c.kept)
            EXPECT_TRUE(split.conninfo.contains(kept)) << c.given << " lacks " << kept.toStdString();
        // What goes on the command line reads back as the same connection.
        EXPECT_EQ(toolConnection(split.conninfo).conninfo, split.conninfo) << c.given;
    }
    EXPECT_FALSE(toolConnection(QStringLiteral("dbname=clinic nonsense=1")).problem.isEmpty());
}

TEST(PgToolsTest, ThePathComesFirstThenTheNewestInstalledVersion)
{
    QTemporaryDir dir;
    const auto program = [&](const QString &relative) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const QString versions = dir.filePath(QStringLiteral("lib"));
    program(QStringLiteral("lib/9.6/bin/pg_dump"));
    const QString newest = program(QStringLiteral("lib/16/bin/pg_dump"));
    program(QStringLiteral("lib/15/bin/pg_dump"));
    const QString restore = program(QStringLiteral("lib/15/bin/pg_restore"));
    const PgTools installed = PgTools::locateIn({dir.filePath(QStringLiteral("empty"))}, versions);
    EXPECT_EQ(installed.dumpProgram(), newest);
    EXPECT_EQ(installed.restoreProgram(), restore);

    const QString onPath = program(QStringLiteral("bin/pg_dump"));
    EXPECT_EQ(PgTools::locateIn({dir.filePath(QStringLiteral("bin"))}, versions).dumpProgram(), onPath);
    EXPECT_TRUE(PgTools::locateIn({}, dir.filePath(QStringLiteral("none"))).dumpProgram().isEmpty());
}

TEST(PgToolsTest, TheChildGetsThePasswordInItsEnvironmentOnly)
{
    QTemporaryDir dir;
    const QString echo = dir.filePath(QStringLiteral("echo-args"));
    QFile script(echo);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"arg:$a\"; done\necho \"env:$PGPASSWORD\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const ToolRun run = PgTools::run(echo, {QStringLiteral("--list")}, QStringLiteral("dbname=clinic password=s3cret"));
    ASSERT_TRUE(run.succeeded()) << run.errorLine.toStdString();
    const QString output = QString::fromLocal8Bit(run.output);
    EXPECT_TRUE(output.contains(QStringLiteral("arg:--no-password\n")));
    EXPECT_TRUE(output.contains(QStringLiteral("arg:--dbname=dbname='clinic'\n")));
    EXPECT_TRUE(output.contains(QStringLiteral("arg:--list\n")));
    EXPECT_EQ(output.count(QStringLiteral("s3cret")), 1);
    EXPECT_TRUE(output.contains(QStringLiteral("env:s3cret")));

    const ToolRun missing = PgTools::run(dir.filePath(QStringLiteral("absent")), {});
    EXPECT_FALSE(missing.succeeded());
    EXPECT_FALSE(missing.errorLine.isEmpty());
}

// A clinic's database on the test cluster with one room's data open on it, as the program
// holds it during a run; the archive and the settings side by side in the one database.
class ServerBackupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString reason;
        m_cluster = PgCluster::instance(&reason);
        if (!m_cluster)
            GTEST_SKIP() << "PostgreSQL: " << reason.toStdString();
        if (m_tools.dumpProgram().isEmpty() || m_tools.restoreProgram().isEmpty())
            GTEST_SKIP() << "pg_dump or pg_restore missing";
        Clock::setFixed(QDateTime(QDate(2026, 12, 10), QTime(18, 30)));
        m_database = std::make_unique<ClinicDatabase>(*m_cluster);
        m_room = openRoom(m_database->conninfo());
        m_room->files().createMissing();
        m_room->files().open();
    }
    void TearDown() override
    {
        m_others.clear();
        m_room.reset();
        m_database.reset();
        Clock::reset();
    }

    std::unique_ptr<Workspace> openRoom(const QString &conninfo)
    {
        auto room = std::make_unique<Workspace>(m_folder.paths());
        room->files().useServer(conninfo, conninfo);
        return room;
    }
    // Another room of the clinic, connected as the given role's connection string.
    Workspace &otherRoom(const QString &conninfo)
    {
        m_others.push_back(openRoom(conninfo));
        m_others.back()->files().open();
        return *m_others.back();
    }
    ServerBackup backup(const QString &conninfo = {}) const
    {
        return ServerBackup(m_folder.paths(), conninfo.isEmpty() ? m_database->conninfo() : conninfo, m_tools);
    }
    void addVisits(int count, const QString &date)
    {
        for (int i = 0; i < count; ++i)
            VisitStore(m_room->archive()).save(sampleVisit(QStringLiteral("病人%1").arg(i), date,
                                                           QStringLiteral("%1 08:%2:00").arg(date).arg(i, 2, 10, QLatin1Char('0'))),
                                               2026);
    }
    // Every row of a table, every column as the server sends it.
    QList<QByteArray> rowsOf(const QString &table)
    {
        const PgResult rows = m_room->archive().server()->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table)));
        QList<QByteArray> all;
        for (int row = 0; row < rows.rowCount(); ++row) {
            QByteArray line;
            for (int column = 0; column < rows.columnCount(); ++column)
                line += (rows.isNull(row, column) ? QByteArray("<null>") : QByteArray(rows.bytes(row, column))) + '\x1f';
            all << line;
        }
        return all;
    }
    QString today() const { return backup().dumpPath(Clock::today()); }

    PgCluster *m_cluster = nullptr;
    PgTools m_tools = PgTools::locate();
    TempProgramFolder m_folder;
    std::unique_ptr<ClinicDatabase> m_database;
    std::unique_ptr<Workspace> m_room;
    std::vector<std::unique_ptr<Workspace>> m_others;
};

TEST_F(ServerBackupTest, TheDumpLandsInTheDayFolderCheckedAndListed)
{
    addVisits(3, QStringLiteral("2026-12-10"));
    EXPECT_TRUE(backup().run(Clock::today()).isEmpty());
    EXPECT_EQ(QFileInfo(today()).absolutePath(), QDir(m_folder.paths().backupRoot).filePath(QStringLiteral("10日")));
    EXPECT_TRUE(ServerBackup::checkDump(today(), m_tools).isEmpty());
    EXPECT_EQ(QDir(QFileInfo(today()).absolutePath()).entryList(QDir::Files), QStringList{kServerDumpFileName});

    const QList<BackupCopy> dumps = listServerDumps(m_folder.paths().backupRoot);
    ASSERT_EQ(dumps.size(), 1);
    EXPECT_EQ(dumps[0].name, QStringLiteral("10日"));
    EXPECT_EQ(dumps[0].size, QFileInfo(today()).size());
    EXPECT_EQ(checkBackupCopy(dumps[0]).state, BackupCheck::State::Good);
}

TEST_F(ServerBackupTest, AFailedDumpIsToldAndTheDaysEarlierDumpStays)
{
    ASSERT_TRUE(backup().run(Clock::today()).isEmpty());
    const QByteArray good = readFile(today());

    const QString missingDatabase = QString(m_database->conninfo()).replace(m_database->name(), QStringLiteral("no_such_db"));
    QStringList problems = backup(missingDatabase).run(Clock::today());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("服务器数据库未能备份")));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("no_such_db")));
    EXPECT_TRUE(problems[0].contains(QStringLiteral("今天较早的备份未被覆盖")));

    // A database the dump succeeds on but that is not the clinic's.
    m_database->admin(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE not_a_clinic TEMPLATE template0"));
    problems = backup(m_cluster->conninfo(QStringLiteral("not_a_clinic"))).run(Clock::today());
    m_database->admin(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE not_a_clinic"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("新的备份未通过检查"))) << problems[0].toStdString();

    EXPECT_EQ(readFile(today()), good);
    EXPECT_EQ(QDir(QFileInfo(today()).absolutePath()).entryList(QDir::Files), QStringList{kServerDumpFileName});

    const QString eleventh = QDir(m_folder.paths().backupRoot).filePath(QStringLiteral("11日"));
    QFile blocker(eleventh);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    problems = backup().run(QDate(2026, 12, 11));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("无法创建备份文件夹")));

    const ServerBackup noTools(m_folder.paths(), m_database->conninfo(), PgTools::locateIn({}, QStringLiteral("/nonexistent")));
    problems = noTools.run(Clock::today());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("找不到 pg_dump")));
    EXPECT_EQ(readFile(today()), good);
}

TEST_F(ServerBackupTest, OnlyTheLastRoomToCloseTakesTheBackup)
{
    EXPECT_EQ(otherRoomConnections(m_room->files()), 0);
    // A room as another role: a plain role still sees its connections.
    Workspace &second = otherRoom(m_database->adminConninfo());
    EXPECT_EQ(otherRoomConnections(m_room->files()), 2);
    EXPECT_EQ(otherRoomConnections(second.files()), 2);

    Workspace &third = otherRoom(m_database->conninfo());
    EXPECT_TRUE(backUpAtRunEnd(third.files(), m_folder.paths(), Clock::today(), m_tools).isEmpty());
    EXPECT_FALSE(third.files().isOpen());
    EXPECT_FALSE(QFileInfo::exists(today()));

    // Two rooms closing at once: the first has marked its connections before it counted, so
    // the second takes the backup although the first has not disconnected yet.
    EXPECT_FALSE(isLastRoomLeaving(m_room->files()));
    EXPECT_TRUE(backUpAtRunEnd(second.files(), m_folder.paths(), Clock::today(), m_tools).isEmpty());
    EXPECT_FALSE(second.files().isOpen());
    EXPECT_TRUE(ServerBackup::checkDump(today(), m_tools).isEmpty());

    // The dump's own connection is no room, and with its files closed a room asks on a
    // connection of its own.
    m_room->files().close();
    EXPECT_EQ(otherRoomConnections(m_room->files()), 0);
}

TEST_F(ServerBackupTest, RestoreBringsEveryRowBackAndKeepsTheDatabaseThatWasThere)
{
    addVisits(4, QStringLiteral("2026-12-09"));
    const QList<QByteArray> visits = rowsOf(QStringLiteral("档案"));
    const QList<QByteArray> settingsRow = rowsOf(QStringLiteral("设置"));
    ASSERT_TRUE(backup().run(QDate(2026, 12, 9)).isEmpty());

    m_room->archive().server()->exec(QStringLiteral("DELETE FROM \"档案\" WHERE rowid IN (SELECT min(rowid) FROM \"档案\")"));
    m_room->archive().server()->exec(QStringLiteral("UPDATE \"档案\" SET \"0\" = '改了' WHERE rowid = (SELECT max(rowid) FROM \"档案\")"));
    addVisits(1, QStringLiteral("2026-12-10"));
    const QList<QByteArray> changed = rowsOf(QStringLiteral("档案"));
    ASSERT_NE(changed, visits);

    const QList<BackupCopy> dumps = listServerDumps(m_folder.paths().backupRoot);
    ASSERT_EQ(dumps.size(), 1);
    const RestoreResult result = restoreServerDump(*m_room, dumps[0], Clock::now(), m_tools);
    ASSERT_TRUE(result.restored) << result.problem.toStdString();
    EXPECT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    ASSERT_TRUE(m_room->files().isOpen());
    EXPECT_EQ(rowsOf(QStringLiteral("档案")), visits);
    EXPECT_EQ(rowsOf(QStringLiteral("设置")), settingsRow);
    // The restored archive takes new visits as before.
    addVisits(1, QStringLiteral("2026-12-10"));

    // The database as it was before the restore, in a dump of its own.
    EXPECT_EQ(QFileInfo(result.asideFolder).fileName(), QStringLiteral("恢复前-20261210-183000"));
    const QString aside = QDir(result.asideFolder).filePath(kServerDumpFileName);
    EXPECT_TRUE(ServerBackup::checkDump(aside, m_tools).isEmpty());
    EXPECT_EQ(listServerDumps(m_folder.paths().backupRoot).size(), 2);
    ASSERT_TRUE(backup().restoreFrom(aside).isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("档案")), changed);
}

TEST_F(ServerBackupTest, RestoreIsRefusedWhileAnotherRoomIsConnected)
{
    addVisits(2, QStringLiteral("2026-12-10"));
    ASSERT_TRUE(backup().run(Clock::today()).isEmpty());
    addVisits(3, QStringLiteral("2026-12-10"));
    const QList<QByteArray> before = rowsOf(QStringLiteral("档案"));
    otherRoom(m_database->conninfo());

    const RestoreResult result = restoreServerDump(*m_room, listServerDumps(m_folder.paths().backupRoot).value(0), Clock::now(), m_tools);
    EXPECT_FALSE(result.restored);
    EXPECT_TRUE(result.problem.contains(QStringLiteral("其他诊室的程序还连接着服务器数据库（2 个连接）"))) << result.problem.toStdString();
    EXPECT_TRUE(result.problem.contains(QStringLiteral("请先让其他诊室退出程序")));
    EXPECT_TRUE(result.asideFolder.isEmpty());
    EXPECT_EQ(rowsOf(QStringLiteral("档案")), before);
    EXPECT_EQ(listServerDumps(m_folder.paths().backupRoot).size(), 1);
}

TEST_F(ServerBackupTest, ARestoreThatFailsHalfWayLeavesTheDatabaseAsItWas)
{
    addVisits(30, QStringLiteral("2026-12-09"));
    ASSERT_TRUE(backup().run(Clock::today()).isEmpty());
    addVisits(2, QStringLiteral("2026-12-10"));
    const QList<QByteArray> before = rowsOf(QStringLiteral("档案"));
    // The table of contents still reads; the rows behind it are cut off.
    QFile dump(today());
    ASSERT_TRUE(dump.resize(dump.size() * 2 / 3));
    const QList<BackupCopy> dumps = listServerDumps(m_folder.paths().backupRoot);
    ASSERT_EQ(checkBackupCopy(dumps.value(0)).state, BackupCheck::State::Good);

    const RestoreResult result = restoreServerDump(*m_room, dumps.value(0), Clock::now(), m_tools);
    EXPECT_FALSE(result.restored);
    EXPECT_TRUE(result.problem.startsWith(QStringLiteral("服务器数据库未能恢复"))) << result.problem.toStdString();
    ASSERT_TRUE(m_room->files().isOpen());
    EXPECT_EQ(rowsOf(QStringLiteral("档案")), before);
}

} // namespace
