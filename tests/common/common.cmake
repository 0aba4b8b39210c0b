talvora_add_test(test_common_cp949 LABEL common SOURCES test_Cp949.cpp LIBS talvora_common)
talvora_add_test(test_common_records LABEL common
    SOURCES test_CFontInfo.cpp test_CClientInfo.cpp test_CUserList.cpp LIBS talvora_common)
talvora_add_test(test_common_regsettings LABEL common SOURCES test_CRegSettings.cpp LIBS talvora_common)
talvora_add_test(test_common_writelog LABEL common SOURCES test_WriteLog.cpp LIBS talvora_common)
