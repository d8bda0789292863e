// Acting as a user without root's rights, so file permissions stop a test as they stop a person.
#pragma once

namespace testing_vcl {

// While it lives, a process run by root has the user and group "nobody" as its effective ones
// (root's are put back after); a process of any other user is left as it is.
class TAsOrdinaryUser {
public:
    TAsOrdinaryUser();
    ~TAsOrdinaryUser();
    TAsOrdinaryUser(const TAsOrdinaryUser&) = delete;
    TAsOrdinaryUser& operator=(const TAsOrdinaryUser&) = delete;

    // False when the process is root and could not give its rights up.
    bool Ok() const { return m_ok; }

private:
    bool m_wasRoot = false;
    bool m_ok = true;
};

// Makes Path unreadable and unwritable to everyone but root (mode 000) and its folder open to
// all, so that only the file's own permissions stand between an ordinary user and a rewrite.
void MakeUnreadableInOpenFolder(const char* Path);

}  // namespace testing_vcl
