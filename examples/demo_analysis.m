% Demonstration: calls each native module as a toolkit script would and prints what it returns.
printf ('velmat version %.4f, trivex version %.4f, stepra version %.4f\n', ...
        velmat (), trivex (), stepra ());
printf ('native trivex present: %d\n', trivex ('ismex'));
rev = velmat ('cvs');
for k = 1:rows (rev)
  printf ('  %-12s %s\n', rev{k, 1}, rev{k, 2});
end

% A load history tabulated at a few times, interpolated at each step of a time loop, with the
% search resumed from where the previous step left it.
history = [0 0; 0.5 1; 1 1; 1.5 0];
state = [0 0 0];
printf ('\nload factor at each step:\n');
for t = 0:0.25:1.5
  printf ('  t = %.2f   f = %.3f\n', t, stepra ('lininterp', history, t, state));
end

% Newmark displacements recorded at output times that fall inside a step.
out = struct ('cur', [0 0], 'data', [0.05; 0.1; 0.15; 0.2], 'OutInd', int32 ([1 2]), ...
              'def', zeros (2, 4));
last = zeros (2, 3);
stepra ('storelaststep', last, [0; 0.01], [1; 0], [0; 0]);
stepra ('newmarkinterp', out, 0.25, [], last, [0; -1], 0, 0.12);
printf ('\noutputs filled: %d, last output time %.2f\n', out.cur(1), out.cur(2));
disp (out.def);
