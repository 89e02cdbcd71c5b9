// Which database the program opens: the command line, the environment, the
// workspace's textbook.conf, else db.mdb; and the connection string made of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/data/DatabaseChoice.h"
#include "data/TADOConnection.h"
#include "tests/data/TestDatabase.h"

namespace {
class DatabaseChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* old = std::getenv(DatabaseChoice::kEnvironmentVariable)) Saved_ = old;
    unsetenv(DatabaseChoice::kEnvironmentVariable);
  }
  void TearDown() override {
    if (Saved_.empty()) unsetenv(DatabaseChoice::kEnvironmentVariable);
    else setenv(DatabaseChoice::kEnvironmentVariable, Saved_.c_str(), 1);
  }
  void WriteSettings(const std::string& text) {
    std::ofstream(Db_.Folder() / DatabaseChoice::kSettingsFile, std::ios::binary | std::ios::trunc) << text;
  }
  std::string Saved_;
  TestDatabase Db_;
};

TEST_F(DatabaseChoiceTest, FirstGivenWins) {
  const auto dir = Db_.Folder();
  EXPECT_EQ(DatabaseChoice::Choose(std::nullopt, dir), "db.mdb");
  WriteSettings("# the lab's server\ndatabase = postgresql://student@lab/textbook\n");
  EXPECT_EQ(DatabaseChoice::Choose(std::nullopt, dir), "postgresql://student@lab/textbook");
  setenv(DatabaseChoice::kEnvironmentVariable, "/srv/other.mdb", 1);
  EXPECT_EQ(DatabaseChoice::Choose(std::nullopt, dir), "/srv/other.mdb");
  EXPECT_EQ(DatabaseChoice::Choose(std::string("mine.mdb"), dir), "mine.mdb");
  setenv(DatabaseChoice::kEnvironmentVariable, "", 1);  // empty means not given
  EXPECT_EQ(DatabaseChoice::Choose(std::nullopt, dir), "postgresql://student@lab/textbook");
}

TEST_F(DatabaseChoiceTest, SettingsLines) {
  EXPECT_EQ(DatabaseChoice::FromSettings("  database   =   x.mdb  \r\n"), "x.mdb");
  EXPECT_EQ(DatabaseChoice::FromSettings("skin = Lumen\ndatabase=a\ndatabase = b\n"), "a");
  EXPECT_EQ(DatabaseChoice::FromSettings("; database = commented\n# database = too\n"), std::nullopt);
  EXPECT_EQ(DatabaseChoice::FromSettings("databases = x\ndatabase =\n"), std::nullopt);
  EXPECT_EQ(DatabaseChoice::FromSettings("database = postgresql://u:p=w@h/d?sslmode=disable"),
            "postgresql://u:p=w@h/d?sslmode=disable");
}

TEST_F(DatabaseChoiceTest, ConnectionStringKeepsTheSourceWhole) {
  EXPECT_EQ(DatabaseChoice::ConnectionStringFor("db.mdb"),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=db.mdb;Persist Security Info=False");
  for (const std::string source : {"postgresql://u:p@h:5432/d", "/a;b/db.mdb", "postgresql://u@/d?host=/tmp/x&port=5"})
    EXPECT_EQ(TADOConnection::ConnectionValue(DatabaseChoice::ConnectionStringFor(source), "Data Source"), source);
}

TEST_F(DatabaseChoiceTest, MessagesShowTheAddressWithoutItsPassword) {
  EXPECT_EQ(DatabaseChoice::WithoutPassword("postgresql://teacher:s3cr@t@lab/db"), "postgresql://teacher:ПАРОЛЬ@lab/db");
  EXPECT_EQ(DatabaseChoice::WithoutPassword("postgresql://teacher:x@lab:5432/db"), "postgresql://teacher:ПАРОЛЬ@lab:5432/db");
  EXPECT_EQ(DatabaseChoice::WithoutPassword("postgresql://teacher@lab:5432/db"), "postgresql://teacher@lab:5432/db");
  EXPECT_EQ(DatabaseChoice::WithoutPassword("postgresql://lab:5432/db"), "postgresql://lab:5432/db");
}
}  // namespace
