// A flag set for the life of a scope: a re-entry guard or an "updating" mark that is put back to
// the value it had, however the scope is left.
#pragma once

class TFlagScope {
public:
    explicit TFlagScope(bool& Flag) : m_flag(Flag), m_was(Flag) { m_flag = true; }
    ~TFlagScope() { m_flag = m_was; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
