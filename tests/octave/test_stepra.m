% stepra as a time-integration script uses it: interpolation with a resumed search, the last
% step stored in place, and Newmark displacements at output times.

%!shared table
%! table = [0 10; 1 20; 2 40];

%!test
%! state = [0 0 0];
%! assert (stepra ('lininterp', table, 1.5, state), 30);
%! assert (state, [1 1.5 0.5]);
%! state = [2 0 0];
%! assert (stepra ('lininterp', table, 1.5, state), 30);
%! assert (state(1), 2);

%!test
%! state = [0 0 0];
%! assert (stepra ('lininterp', table, [3; -1], state), [60; 0]);
%! assert (stepra ('lininterp', table(:, 1), 1.5, state), 2);
%! assert (size (stepra ('lininterp', table, [], state)), [0 0]);

%!test
%! % Without an output only the index and the abscissa of the state change.
%! state = [0 0 7];
%! stepra ('lininterp', table, 1.5, state);
%! assert (state, [1 1.5 7]);

%!test
%! % The state changes in place, for every variable sharing it.
%! state = [0 0 0];
%! copy = state;
%! y = stepra ('lininterp', table, 1.5, state);
%! assert (copy, [1 1.5 0.5]);

%!error <4 inputs required.> stepra ('lininterp', table, 1)
%!error <at least 2 rows> stepra ('lininterp', [0 1], 1, [0 0 0])
%!error <search state needs 3 entries> stepra ('lininterp', table, 1, [0 0])
%!error <does not settle> stepra ('lininterp', table, NaN, [0 0 0])

%!test
%! last = zeros (2, 3);
%! copy = last;
%! stepra ('storelaststep', last, [1 2], [3 4], [5 6]);
%! assert (last, [1 3 5; 2 4 6]);
%! assert (copy, last);  % a variable sharing the data sees the change too

%!error <storelaststep: a has 1 entries> stepra ('storelaststep', zeros (2, 3), [1 2], [3 4], 5)

%!test
%! out = struct ('cur', [0 0], 'data', [0.1; 0.2; 0.3], 'OutInd', int32 (1), 'def', zeros (1, 3));
%! stepra ('newmarkinterp', out, 0.25, [], [0 1 0], 0, 0.15, 0.25);
%! assert (out.cur, [2 0.2]);
%! assert (out.def, [0 0.05 0], 1e-15);
%! out = struct ('cur', [0 0], 'data', 0.2, 'OutInd', int32 (1), 'def', 0);
%! stepra ('newmarkinterp', out, 0.25, [], [0 1 0], 0, 0.1, 0.2);
%! assert (out.def, 0.1, 1e-15);

%!test
%! % The scan resumes at cur(1): rows already done are not written again. A copy of the
%! % structure shares its fields and sees the writes.
%! out = struct ('cur', [2 0.2], 'data', [0.1; 0.2; 0.3], 'OutInd', int32 (1), 'def', [-7 -7 -7]);
%! copy = out;
%! stepra ('newmarkinterp', out, 0.25, [], [0 1 0], 0, 0.15, 0.35);
%! assert (copy.cur, [3 0.3]);
%! assert (copy.def, [-7 -7 0.15], 1e-15);

%!test
%! out = struct ('cur', [0 0], 'data', 0.5, 'OutInd', int32 (3), 'def', 0);
%! try
%!   stepra ('newmarkinterp', out, 0.25, [], [0 1 0; 0 1 0], 0, 0, 1);
%!   error ('no error');
%! catch err
%!   assert (err.message, 'stepra: newmarkinterp: OutInd(1) = 3 is outside 1..2');
%! end
%! assert (out.cur, [0 0]);

%!error <ind must be int32> stepra ('newmarkinterp', struct ('cur', [0 0], 'data', 0.5, 'OutInd', 1, 'def', 0), 0.25, [], [0 1 0], 0, 0, 1)
%!error <8 inputs required.> stepra ('newmarkinterp', 1)
