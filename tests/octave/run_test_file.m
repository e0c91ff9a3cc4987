function run_test_file(file)
  % Runs the %!test and %!error blocks of one file and exits non-zero on any failure.
  [passed, total] = test(file, 'quiet', stdout);
  printf('%s: %d of %d passed\n', file, passed, total);
  if total == 0 || passed < total
    exit(1);
  end
end
