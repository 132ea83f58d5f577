#include "data/server_address.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace quillora;
using namespace quillora::test;

namespace {

TEST(ServerAddressTest, AConnectionFileBecomesAQuotedConnectionString)
{
    const ServerAddress address = readServerFile(QStringLiteral("# 诊所的共用档案\n"
                                                                "host = 192.168.1.10\r\n"
                                                                "port=5433   # 非默认端口\n"
                                                                "\n"
                                                                "database = 门诊 档案\n"
                                                                "user = dr'o\\brien\n"
                                                                "sslmode = require\n"),
                                                 QStringLiteral("服务器.conf"));
    EXPECT_TRUE(address.problem.isEmpty()) << address.problem.toStdString();
    ASSERT_TRUE(address.chosen());
    EXPECT_EQ(address.conninfo, QStringLiteral("dbname='门诊 档案' host='192.168.1.10' port='5433' sslmode='require' "
                                               "user='dr\\'o\\\\brien'"));
    EXPECT_EQ(address.shown, QStringLiteral("PostgreSQL 192.168.1.10:5433/门诊 档案"));
    EXPECT_EQ(readServerFile(QStringLiteral("database=clinic"), QStringLiteral("f")).shown, QStringLiteral("PostgreSQL 本机:5432/clinic"));
}

TEST(ServerAddressTest, AConnectionFileThatCannotBeRightIsRefusedWithItsLine)
{
    const struct { const char *text; const char *expected; } cases[] = {
        {"database = a\nhost 192.168.1.10", "服务器.conf 第2行：应写成“键 = 值”"},
        {"database = a\npassword = secret", "服务器.conf 第2行：不认识的设置“password”"},
        {"database = a\ndatabase = b", "服务器.conf 第2行：“database”写了两次"},
        {"database = a\nport = 70000", "服务器.conf 第2行：端口“70000”不是 1 到 65535 之间的数"},
        {"database = a\nport = 54x", "服务器.conf 第2行：端口“54x”"},
        {"database = a\nsslmode = yes", "服务器.conf 第2行：加密方式“yes”应为"},
        {"database =\n", "服务器.conf 第1行：“database”没有填写"},
        {"host = db\n", "服务器.conf：没有写明数据库名"},
        {"", "服务器.conf：没有写明数据库名"},
    };
    for (const auto &c : cases) {
        const ServerAddress address = readServerFile(QString::fromUtf8(c.text), QStringLiteral("服务器.conf"));
        EXPECT_FALSE(address.chosen()) << c.text;
        EXPECT_TRUE(address.problem.startsWith(QString::fromUtf8(c.expected))) << c.text << " → " << address.problem.toStdString();
    }
}

TEST(ServerAddressTest, TheCommandLineComesBeforeTheFileAndNeitherMeansTheFiles)
{
    TempProgramFolder folder;
    const QString data = folder.file(QStringLiteral("档案数据库"));
    QDir().mkpath(data);
    const QStringList plain{QStringLiteral("quillora")};
    EXPECT_FALSE(chooseServer(plain, data).chosen());
    EXPECT_TRUE(chooseServer(plain, data).problem.isEmpty());

    QFile file(QDir(data).filePath(QStringLiteral("服务器.conf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("host = clinic-server\ndatabase = clinic\n");
    file.close();
    EXPECT_EQ(chooseServer(plain, data).shown, QStringLiteral("PostgreSQL clinic-server:5432/clinic"));

    const ServerAddress given = chooseServer({QStringLiteral("quillora"), QStringLiteral("--server"),
                                              QStringLiteral("postgresql://doctor:secret@10.0.0.2:6432/room1")},
                                             data);
    EXPECT_EQ(given.conninfo, QStringLiteral("postgresql://doctor:secret@10.0.0.2:6432/room1"));
    EXPECT_EQ(given.shown, QStringLiteral("PostgreSQL 10.0.0.2:6432/room1"));  // never the password
    EXPECT_EQ(chooseServer({QStringLiteral("quillora"), QStringLiteral("--server=postgres:///local")}, data).shown,
              QStringLiteral("PostgreSQL 本机:5432/local"));

    for (const QStringList &wrong : {QStringList{QStringLiteral("quillora"), QStringLiteral("--server")},
                                     QStringList{QStringLiteral("quillora"), QStringLiteral("--server"), QStringLiteral("mysql://h/db")},
                                     QStringList{QStringLiteral("quillora"), QStringLiteral("--server=postgresql://h")}}) {
        const ServerAddress address = chooseServer(wrong, data);
        EXPECT_FALSE(address.chosen());
        EXPECT_TRUE(address.problem.startsWith(QStringLiteral("--server"))) << address.problem.toStdString();
    }
}

} // namespace

namespace {

TEST(ServerAddressTest, ThePasswordPromptNamesServerAndUserAndTellsARefusal)
{
    const ServerAddress keyed{QStringLiteral("host='10.0.0.5' dbname='门诊' user='医生 1'"), QStringLiteral("PostgreSQL 10.0.0.5:5432/门诊"), {}};
    EXPECT_EQ(serverPasswordPrompt(keyed, QStringLiteral("fe_sendauth: no password supplied"), false),
              QStringLiteral("数据库服务器 PostgreSQL 10.0.0.5:5432/门诊 需要数据库用户“医生 1”的密码。\n请输入："));
    EXPECT_EQ(serverPasswordPrompt(keyed, QStringLiteral("数据库服务器要求输入密码：connection to server at \"10.0.0.5\", port 5432 failed: "
                                                         "FATAL:  password authentication failed for user \"医生 1\"\n"),
                                   true),
              QStringLiteral("密码不对，数据库服务器 PostgreSQL 10.0.0.5:5432/门诊 没有接受（FATAL: password authentication failed for user "
                             "\"医生 1\"）。\n请重新输入数据库用户“医生 1”的密码："));
    const ServerAddress uri{QStringLiteral("postgresql://10.0.0.5/门诊"), QStringLiteral("PostgreSQL 10.0.0.5:5432/门诊"), {}};
    EXPECT_EQ(serverPasswordPrompt(uri, QString(), false), QStringLiteral("数据库服务器 PostgreSQL 10.0.0.5:5432/门诊 需要密码。\n请输入："));
}

} // namespace
