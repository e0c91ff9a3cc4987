% trivex's list assembly as a script uses it: element matrices appended to a buffer by
% "insertinkie", then "mind"/"mindsym" against sparse() of the same triplets, with the in-place
% effects on the caller's list; list files; and the refusals that leave the list as it was.

%!function [i, j, v] = random_triplets (n, N, upper)
%!  i = randi (N, n, 1); j = randi (N, n, 1);
%!  if upper
%!    lo = min (i, j); j = max (i, j); i = lo;
%!  end
%!  v = randi ([-2 2], n, 1);   % integer values: sums are exact and often cancel
%!endfunction

%!test
%! rand ('seed', 3); randn ('seed', 3);
%! N = 37;
%! for trial = 1:5
%!   [i, j, v] = random_triplets (4000, N, false);
%!   S = sparse (i, j, v, N, N);
%!   ki = i + (j - 1) * N; ke = v + 0;
%!   K = trivex ('mind', ki, ke, N);
%!   assert (issparse (K) && isequal (size (K), [N N]));
%!   assert (isequal (K, S));
%!   assert (nnz (K), nnz (S));
%!   assert (ki(1), -1);                          % the list is marked used
%!   assert (ki(2:nnz (S)), mod (find (S(:)) - 1, N)(2:end) + 0.1, 1e-12);
%! end

%!test
%! rand ('seed', 4);
%! N = 29;
%! for trial = 1:5
%!   [i, j, v] = random_triplets (3000, N, true);
%!   S = sparse (i, j, v, N, N);
%!   S = S + S.' - diag (diag (S));
%!   K = trivex ('mindsym', i + (j - 1) * N, v + 0, N);
%!   assert (isequal (K, S));
%! end

%!test
%! % The buffer form: element matrices appended by insertinkie, then assembled.
%! N = 6; Kie = zeros (40, 2); NW = int32 (0);
%! ke = [4 -1 0; -1 4 -1; 0 -1 4];
%! dofs = {int32([0 1 2]), int32([2 3 -1]), int32([3 4 5])};
%! S = sparse (N, N);
%! for e = 1:3
%!   trivex ('insertinkie', ke, dofs{e}, Kie, NW, N);
%!   d = double (dofs{e}); keep = d >= 0;
%!   S(d(keep) + 1, d(keep) + 1) += ke(keep, keep);
%! end
%! assert (NW, int32 (nnz (ke) * 2 + nnz (ke(1:2, 1:2))));
%! K = trivex ('mind', Kie, NW, N);
%! assert (isequal (K, S));
%! assert (Kie(1, 1), -1);
%! % A sparse element matrix takes the same entries.
%! Kie2 = zeros (40, 2); NW2 = int32 (0);
%! for e = 1:3
%!   trivex ('insertinkie', sparse (ke), dofs{e}, Kie2, NW2, N);
%! end
%! assert (NW2, NW);
%! assert (isequal (trivex ('mind', Kie2, NW2, N), S));

%!test
%! % A full buffer ends the call before anything is written: this host cannot enlarge Kie.
%! Kie = [3 4]; NW = int32 (1);
%! try
%!   trivex ('insertinkie', sparse (2), int32 (0), Kie, NW, 1);
%!   error ('no error');
%! catch err
%!   assert (strfind (err.message, 'Kie buffer overflow: Kie has 1 rows, 1 in use'));
%! end
%! assert (Kie, [3 4]);
%! assert (NW, int32 (1));

%!test
%! % Range table: start, end, coefficient.
%! K = trivex ('mind', [1 2 3]', [1 2 4]', 2, [1 2 1; 3 3 0]);
%! assert (full (K), [1 0; 2 0]);
%! K = trivex ('mind', [1 2 3]', [1 2 4]', 2, [2 3 2]);
%! assert (full (K), [0 8; 4 0]);
%! % NW in a3's second value; NW = 0 leaves the list as it was.
%! ki = [1 4 4]'; ke = [1 2 3]';
%! K = trivex ('mind', ki, ke, [2 2]);
%! assert (full (K), [1 0; 0 2]);
%! ki = [1 4]'; K = trivex ('mind', ki, [1 1]', [2 0]);
%! assert (size (K), [2 2]); assert (nnz (K), 0); assert (ki, [1 4]');

%!test
%! % A list file: int32 count, then the indices and the values.
%! file = [tempname() '.lst'];
%! f = fopen (file, 'wb'); fwrite (f, int32 (3), 'int32'); fwrite (f, [4 1 4 1 2 3], 'double'); fclose (f);
%! K = trivex ('mind', file, 0, 2);
%! assert (full (K), [2 0; 0 4]);
%! f = fopen (file, 'wb'); fwrite (f, int32 (5), 'int32'); fwrite (f, [4 1 4 1 2 3], 'double'); fclose (f);
%! try
%!   trivex ('mind', file, 0, 2); error ('no error');
%! catch err
%!   assert (strfind (err.message, 'counts 5 pairs'));
%! end
%! delete (file);

%!test
%! % Refusals leave the caller's list unchanged.
%! ki = [5 1]'; ke = [1 1]';
%! try, trivex ('mind', ki, ke, 2); catch err, end
%! assert (err.message, 'trivex: index exceeds matrix dimension (ki>N^2)');
%! assert ([ki ke], [5 1; 1 1]);
%! ki = [4 1]'; K = trivex ('mind', ki, [1 1]', 2);
%! try, trivex ('mind', ki, [1 1]', 2); catch err, end
%! assert (strfind (err.message, 'already used is marked -1'));
%! ki = [1 3]'; 
%! try, trivex ('mind', ki, ki, 2); catch err, end
%! assert (strfind (err.message, 'ki and ke share their data'));
%! assert (ki, [1 3]');

%!error <Bad number of inputs.> trivex ('mind', [1 2], [1 1])
%!error <ke must be real> trivex ('mind', [1 2]', [1 1i]', 2)
%!error <ki must be full> trivex ('mind', sparse ([1 2]'), [1 1]', 2)
%!error <NW must be <= length\(ki\)> trivex ('mind', [1 2]', [1 1]', [2 3])
%!error <data and index must have the same size> trivex ('mind', [1 2]', [1 1], 2)
%!error <lies below the diagonal> trivex ('mindsym', [2]', [1]', 2)
%!error <Matrix must be square.> trivex ('insertinkie', ones (2, 3), int32 ([0 1]), zeros (4, 2), int32 (0), 3)
%!error <ind entry 2 is 3> trivex ('insertinkie', ones (2), int32 ([0 3]), zeros (4, 2), int32 (0), 3)
%!error <Not enough inputs.> trivex ('insertinkie', ones (2), int32 ([0 1]), zeros (4, 2), int32 (0))
