# The files of a run on this machine, in src/platform: output paths resolved, staged beside their
# final names, committed together; the descriptor writer; the clean-up on a signal. POSIX file
# operations that nothing else in the core needs: the native build puts them in a library of
# their own, and the web edition, which writes no files, leaves them out.
set(NATIVE_FILE_SOURCES output_place staged_files staged_temporaries staged_directories staged_commit staged_journal staged_turn
    kept_attributes folder_exchange descriptor_stream interrupt_cleanup)
